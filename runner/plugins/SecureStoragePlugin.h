#pragma once

#include <functional>
#include <memory>

#include "plugins/PlatformPlugin.h"
#include "plugins/SecretBackend.h"

namespace vellora::runner {

// The secure key-value store: "read" {key} -> text or null, "write" {key, value}, "delete" {key}.
class SecureStoragePlugin final : public PlatformPlugin {
 public:
  using BackendFactory = std::function<std::unique_ptr<SecretBackend>()>;

  explicit SecureStoragePlugin(std::unique_ptr<SecretBackend> backend);
  // The backend is chosen on the first message, so asking the session bus does not delay start-up.
  explicit SecureStoragePlugin(BackendFactory chooseBackend);

  // The Secret Service when one is running, else the private file in the application's data folder.
  [[nodiscard]] static std::unique_ptr<SecretBackend> systemBackend();

  QFuture<QVariant> handle(const QString& method, const QVariantMap& arguments) override;

 private:
  QFuture<QVariant> dispatch(const QString& method, const QVariantMap& arguments);
  SecretBackend& backend();

  BackendFactory chooseBackend_;
  std::unique_ptr<SecretBackend> backend_;
};

}  // namespace vellora::runner
