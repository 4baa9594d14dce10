#include "core/storage/SecureLocaleStorageImpl.h"

#include "core/platform/PlatformChannel.h"

namespace vellora {

namespace {
const QString kPlugin = QStringLiteral("secure_storage");
}

SecureLocaleStorageImpl::SecureLocaleStorageImpl(PlatformChannel& channel) : channel_(channel) {}

std::optional<std::int64_t> SecureLocaleStorageImpl::parseDecimal(const QString& text) {
  const QStringView digits = text.startsWith(u'-') ? QStringView(text).mid(1) : QStringView(text);
  if (digits.isEmpty()) return std::nullopt;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return std::int64_t(value);
}

QFuture<void> SecureLocaleStorageImpl::setInt(const QString& key, std::int64_t value) {
  // Taking the future itself, not its value, also accepts a reply that carries no value; a failure rethrows.
  return channel_.invoke(kPlugin, "write", {{"key", key}, {"value", QString::number(value)}})
      .then([](QFuture<QVariant> reply) { reply.waitForFinished(); });
}

QFuture<std::optional<std::int64_t>> SecureLocaleStorageImpl::getInt(const QString& key) {
  return channel_.invoke(kPlugin, "read", {{"key", key}}).then([](QFuture<QVariant> reply) {
    reply.waitForFinished();
    const QVariant text = reply.resultCount() > 0 ? reply.result() : QVariant();
    if (text.isNull() || !text.isValid()) return std::optional<std::int64_t>{};
    return parseDecimal(text.toString());
  });
}

}  // namespace vellora
