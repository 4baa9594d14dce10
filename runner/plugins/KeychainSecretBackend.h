#pragma once

#include "plugins/SecretBackend.h"

namespace vellora::runner {

// Texts in the desktop's Secret Service (GNOME Keyring, KWallet), one entry per key under one service name.
class KeychainSecretBackend final : public SecretBackend {
 public:
  explicit KeychainSecretBackend(QString service);

  QFuture<std::optional<QString>> read(const QString& key) override;
  QFuture<void> write(const QString& key, const QString& value) override;
  QFuture<void> remove(const QString& key) override;

  // Whether a Secret Service is running on the session bus right now.
  [[nodiscard]] static bool serviceRunning();

 private:
  QString service_;
};

}  // namespace vellora::runner
