#include "core/database/DatabaseConnection.h"

#include <QDir>
#include <QFileInfo>

namespace vellora {

DatabaseConnection DatabaseConnection::file(QString path) {
  DatabaseConnection c;
  c.path_ = std::move(path);
  return c;
}

DatabaseConnection DatabaseConnection::unavailable(QString message) {
  DatabaseConnection c;
  c.failure_ = std::move(message);
  return c;
}

DatabaseConnection DatabaseConnection::withUpgradeStepHook(std::function<void(int fromVersion)> hook) && {
  upgradeStepHook_ = std::move(hook);
  return std::move(*this);
}

DatabaseConnection DatabaseConnection::withBusyTimeout(std::chrono::milliseconds timeout) && {
  busyTimeout_ = timeout;
  return std::move(*this);
}

DatabaseConnection DatabaseConnection::withoutSearchIndex() && {
  wantsSearchIndex_ = false;
  searchIndex_.reset();
  return std::move(*this);
}

DatabaseConnection DatabaseConnection::withSearchIndexState() && {
  if (wantsSearchIndex_ && failure_.isEmpty() && !path_.isEmpty()) {
    searchIndex_ = std::make_shared<SearchIndexState>(searchIndexPath(path_));
  }
  return std::move(*this);
}

QString DatabaseConnection::searchIndexPath(const QString& databasePath) {
  const QFileInfo file(databasePath);
  if (file.suffix().isEmpty()) return databasePath + QStringLiteral(".search");
  return file.dir().filePath(file.completeBaseName() + QStringLiteral(".search.") + file.suffix());
}

}  // namespace vellora
