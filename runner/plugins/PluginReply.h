#pragma once

#include <QFuture>
#include <QString>
#include <QVariant>
#include <functional>

#include "core/platform/PlatformChannel.h"
#include "core/utils/Futures.h"

// Small helpers that every plugin uses to answer a message; a reply that is there at once is an
// immediateFuture (core/utils/Futures.h).
namespace vellora::runner {

[[noreturn]] inline void unknownMethod(const QString& plugin, const QString& method) {
  throw PlatformChannelError(QStringLiteral("The %1 plugin has no method \"%2\"").arg(plugin, method).toStdString());
}

// The text argument `name`, which must be there.
inline QString requiredString(const QVariantMap& arguments, const QString& name) {
  const auto it = arguments.find(name);
  if (it == arguments.end() || !it->canConvert<QString>() || it->isNull()) {
    throw PlatformChannelError(QStringLiteral("Missing argument \"%1\"").arg(name).toStdString());
  }
  return it->toString();
}

}  // namespace vellora::runner
