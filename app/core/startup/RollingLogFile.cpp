#include "core/startup/RollingLogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vellora {

namespace {

// Opens the file owner-only; `mode` ends in "e" (close-on-exec), so a program started from Vellora does not
// inherit the log.
std::FILE* openOwnerOnly(const QString& path, const char* mode) {
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), mode);
  if (file != nullptr) QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return file;
}

}  // namespace

RollingLogFile::RollingLogFile(QString path, qint64 maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

RollingLogFile::~RollingLogFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool RollingLogFile::open() {
  if (file_ != nullptr) return true;
  QDir().mkpath(QFileInfo(path_).path());
  file_ = openOwnerOnly(path_, "ae");
  // What an earlier run left counts towards the cap: the first line of this run rolls a full file.
  size_ = file_ != nullptr ? QFileInfo(path_).size() : 0;
  return file_ != nullptr;
}

void RollingLogFile::write(const QByteArray& line) {
  if (file_ == nullptr) return;
  if (size_ > 0 && size_ + line.size() > maxBytes_) {
    roll();
    if (file_ == nullptr) return;
  }
  std::fwrite(line.constData(), 1, std::size_t(line.size()), file_);
  std::fflush(file_);
  size_ += line.size();
}

void RollingLogFile::roll() {
  std::fclose(file_);
  // rename() replaces the older copy in one step. Should it fail, the file starts empty instead: the cap holds
  // either way.
  const bool moved =
      std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(previousPath(path_)).constData()) == 0;
  file_ = openOwnerOnly(path_, moved ? "ae" : "we");
  size_ = 0;
}

}  // namespace vellora
