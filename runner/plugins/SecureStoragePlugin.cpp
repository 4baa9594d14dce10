#include "plugins/SecureStoragePlugin.h"

#include <QCoreApplication>

#include "RunnerLogging.h"
#include "core/utils/Futures.h"
#include "plugins/KeychainSecretBackend.h"
#include "plugins/PluginReply.h"
#include "plugins/PrivateFileSecretBackend.h"

namespace vellora::runner {

SecureStoragePlugin::SecureStoragePlugin(std::unique_ptr<SecretBackend> backend) : backend_(std::move(backend)) {}

SecureStoragePlugin::SecureStoragePlugin(BackendFactory chooseBackend) : chooseBackend_(std::move(chooseBackend)) {}

SecretBackend& SecureStoragePlugin::backend() {
  if (!backend_) backend_ = chooseBackend_();
  return *backend_;
}

std::unique_ptr<SecretBackend> SecureStoragePlugin::systemBackend() {
  if (KeychainSecretBackend::serviceRunning()) {
    return std::make_unique<KeychainSecretBackend>(QCoreApplication::organizationName() + "." +
                                                   QCoreApplication::applicationName());
  }
  qCDebug(lcRunner) << "No Secret Service is running; the secure store uses a private file";
  return std::make_unique<PrivateFileSecretBackend>(PrivateFileSecretBackend::defaultFilePath());
}

QFuture<QVariant> SecureStoragePlugin::handle(const QString& method, const QVariantMap& arguments) {
  try {
    return dispatch(method, arguments);
  } catch (...) {
    return failedFuture<QVariant>(std::current_exception());
  }
}

QFuture<QVariant> SecureStoragePlugin::dispatch(const QString& method, const QVariantMap& arguments) {
  if (method == "read") {
    return backend().read(requiredString(arguments, "key")).then([](const std::optional<QString>& value) {
      return value ? QVariant(*value) : QVariant();
    });
  }
  if (method == "write") {
    return backend().write(requiredString(arguments, "key"), requiredString(arguments, "value")).then([] {
      return QVariant();
    });
  }
  if (method == "delete") {
    return backend().remove(requiredString(arguments, "key")).then([] { return QVariant(); });
  }
  unknownMethod("secure_storage", method);
}

}  // namespace vellora::runner
