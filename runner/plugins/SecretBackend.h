#pragma once

#include <QFuture>
#include <QString>
#include <optional>

namespace vellora::runner {

// Where the secure storage plugin keeps its texts. A missing key reads as absent, never as an error.
class SecretBackend {
 public:
  virtual ~SecretBackend() = default;

  virtual QFuture<std::optional<QString>> read(const QString& key) = 0;
  virtual QFuture<void> write(const QString& key, const QString& value) = 0;
  // Removing a key that is not there completes normally.
  virtual QFuture<void> remove(const QString& key) = 0;
};

}  // namespace vellora::runner
