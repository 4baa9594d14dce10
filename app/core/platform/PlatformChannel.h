#pragma once

#include <QFuture>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace vellora {

// A failed platform message: no plugin under that name, a method the plugin does not know, bad arguments, or
// the platform service itself failing. The text is the whole user-facing explanation.
class PlatformChannelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message channel between the application module and the native plugins that the runner registered:
// plugin name, method and arguments go in, the reply comes back asynchronously. A failed reply carries a
// PlatformChannelError. Tests put fake channels here.
class PlatformChannel {
 public:
  virtual ~PlatformChannel() = default;

  virtual QFuture<QVariant> invoke(const QString& plugin, const QString& method, const QVariantMap& arguments = {}) = 0;
};

}  // namespace vellora
