#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QVariant>
#include <functional>

#include "core/platform/PlatformChannel.h"

// Small helpers that every plugin uses to answer a message.
namespace vellora::runner {

// A reply that is already there: the value `answer` returns, or the exception it throws.
inline QFuture<QVariant> replyNow(const std::function<QVariant()>& answer) {
  QPromise<QVariant> promise;
  promise.start();
  try {
    promise.addResult(answer());
  } catch (...) {
    promise.setException(std::current_exception());
  }
  promise.finish();
  return promise.future();
}

// A reply that failed with `error`.
inline QFuture<QVariant> failedReply(std::exception_ptr error) {
  return replyNow([&]() -> QVariant { std::rethrow_exception(error); });
}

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
