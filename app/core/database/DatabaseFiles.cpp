/*
 * Prepares a database's place on disk: missing folders and the file get owner-only modes as they
 * are created, while existing ones keep theirs.
 */
#include "core/database/DatabaseFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/database/DatabaseError.h"

namespace vellora {

namespace {

constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

}  // namespace

void ensureOwnerOnlyFolder(const QString& folder) {
  QStringList missing;
  for (QString current = QDir::cleanPath(folder); !QFileInfo::exists(current);) {
    // Outermost first, so that mkdir finds each parent in place: with only /a present, /a/b/c
    // gives /a/b, then /a/b/c.
    missing.prepend(current);
    const QString parent = QFileInfo(current).path();
    if (parent == current) break;
    current = parent;
  }
  for (const QString& path : missing) {
    // A failed mkdir is accepted when the folder exists by now, made by another process meanwhile.
    if (!QDir().mkdir(path, kOwnerOnlyFolder) && !QFileInfo(path).isDir()) {
      throw DatabaseError("Cannot create the database folder " + path.toStdString());
    }
  }
}

void ensureOwnerOnlyFile(const QString& path) {
  if (QFileInfo::exists(path)) return;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile) && !QFileInfo::exists(path)) {
    throw DatabaseError("Cannot create the database file " + path.toStdString() + ": " +
                        file.errorString().toStdString());
  }
}

bool isMissingOrOwnFile(const QString& path) {
  struct stat info {};
  // lstat examines a link itself, not its target; any failure other than ENOENT gives false.
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace vellora
