#pragma once

#include <QFuture>
#include <QString>
#include <QVariant>

namespace vellora::runner {

// One native plugin on the platform channel: it answers the methods it knows. An unknown method, a missing
// argument or a failing platform service fails the returned future with a PlatformChannelError.
class PlatformPlugin {
 public:
  virtual ~PlatformPlugin() = default;

  virtual QFuture<QVariant> handle(const QString& method, const QVariantMap& arguments) = 0;
};

}  // namespace vellora::runner
