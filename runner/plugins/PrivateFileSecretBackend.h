#pragma once

#include <memory>

#include "plugins/SecretBackend.h"

namespace vellora {
class PreferenceStore;
}

namespace vellora::runner {

// The fallback when no Secret Service runs: texts in one JSON file that only the user may read or write (0600,
// in a 0700 folder), replaced atomically on every change. Not encrypted; it keeps nothing worth more than the
// user's own files.
class PrivateFileSecretBackend final : public SecretBackend {
 public:
  // The file is opened on first use; a malformed file fails that call and is left as it is.
  explicit PrivateFileSecretBackend(QString filePath);
  ~PrivateFileSecretBackend() override;

  // "secure-storage.json" in the application's data folder.
  [[nodiscard]] static QString defaultFilePath();

  QFuture<std::optional<QString>> read(const QString& key) override;
  QFuture<void> write(const QString& key, const QString& value) override;
  QFuture<void> remove(const QString& key) override;

 private:
  PreferenceStore& store();

  QString filePath_;
  std::unique_ptr<PreferenceStore> store_;
};

}  // namespace vellora::runner
