#include "plugins/PrivateFileSecretBackend.h"

#include <QDir>
#include <QStandardPaths>

#include "core/storage/PreferenceStore.h"
#include "core/utils/Futures.h"

namespace vellora::runner {

PrivateFileSecretBackend::PrivateFileSecretBackend(QString filePath) : filePath_(std::move(filePath)) {}

PreferenceStore& PrivateFileSecretBackend::store() {
  if (!store_) store_ = std::make_unique<PreferenceStore>(filePath_);
  return *store_;
}

PrivateFileSecretBackend::~PrivateFileSecretBackend() = default;

QString PrivateFileSecretBackend::defaultFilePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("secure-storage.json");
}

QFuture<std::optional<QString>> PrivateFileSecretBackend::read(const QString& key) {
  return immediateFuture([&]() -> std::optional<QString> {
    const auto value = store().value(key);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<QString>(&*value)) return *text;
    return std::nullopt;
  });
}

QFuture<void> PrivateFileSecretBackend::write(const QString& key, const QString& value) {
  return immediateFuture([&] { store().setValue(key, value); });
}

QFuture<void> PrivateFileSecretBackend::remove(const QString& key) {
  return immediateFuture([&] { store().remove(key); });
}

}  // namespace vellora::runner
