#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace vellora {

// A log file with a cap on its size. A line that would take the file past `maxBytes` first moves it to
// previousPath() (replacing the copy there) and starts the file afresh, so the file and its one older copy hold
// at most twice the cap, also in a long run. Not thread-safe: AppLog writes under its own lock.
class RollingLogFile {
 public:
  RollingLogFile(QString path, qint64 maxBytes);
  RollingLogFile(const RollingLogFile&) = delete;
  RollingLogFile& operator=(const RollingLogFile&) = delete;
  ~RollingLogFile();

  // Opens the file for appending (owner-only), creating it and its folder when missing. False when it cannot.
  bool open();

  // Appends `line` (which ends with its newline) and flushes it. Does nothing once the file could not be
  // opened again after a roll.
  void write(const QByteArray& line);

  // "<path>.1": the file as it was before the last roll.
  [[nodiscard]] static QString previousPath(const QString& path) { return path + QStringLiteral(".1"); }

 private:
  void roll();

  QString path_;
  qint64 maxBytes_;
  std::FILE* file_ = nullptr;
  qint64 size_ = 0;
};

}  // namespace vellora
