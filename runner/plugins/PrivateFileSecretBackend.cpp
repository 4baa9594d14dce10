#include "plugins/PrivateFileSecretBackend.h"

#include <QDir>
#include <QPromise>
#include <QStandardPaths>

#include "core/storage/PreferenceStore.h"

namespace vellora::runner {

namespace {

template <typename T>
QFuture<T> settled(const std::function<T()>& work) {
  QPromise<T> promise;
  promise.start();
  try {
    if constexpr (std::is_void_v<T>) {
      work();
    } else {
      promise.addResult(work());
    }
  } catch (...) {
    promise.setException(std::current_exception());
  }
  promise.finish();
  return promise.future();
}

}  // namespace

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
  return settled<std::optional<QString>>([&]() -> std::optional<QString> {
    const auto value = store().value(key);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<QString>(&*value)) return *text;
    return std::nullopt;
  });
}

QFuture<void> PrivateFileSecretBackend::write(const QString& key, const QString& value) {
  return settled<void>([&] { store().setValue(key, value); });
}

QFuture<void> PrivateFileSecretBackend::remove(const QString& key) {
  return settled<void>([&] { store().remove(key); });
}

}  // namespace vellora::runner
