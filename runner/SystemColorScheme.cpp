#include "SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vellora::runner {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

}  // namespace

void PortalColorScheme::start() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.connect(kService, kPath, kInterface, "SettingChanged", this, SLOT(onSettingChanged(QDBusMessage)));
  // "Read" is the call every portal version has; its answer is wrapped in one variant more than "ReadOne".
  auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Read");
  message << kGroup << kKey;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QVariant> reply = *call;
    if (reply.isError()) return;
    store(unwrap(reply.value()));
  });
}

std::optional<unsigned> PortalColorScheme::unwrap(const QVariant& reply) {
  QVariant value = reply;
  for (int depth = 0;
       depth < 3 && value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>();
       ++depth) {
    value = value.value<QDBusVariant>().variant();
  }
  bool ok = false;
  const unsigned number = value.toUInt(&ok);
  if (!ok || value.metaType() == QMetaType::fromType<QString>()) return std::nullopt;
  return number;
}

void PortalColorScheme::onSettingChanged(const QDBusMessage& message) {
  const QVariantList arguments = message.arguments();
  if (arguments.size() != 3 || arguments[0].toString() != kGroup || arguments[1].toString() != kKey) return;
  store(unwrap(arguments[2]));
}

void PortalColorScheme::store(std::optional<unsigned> value) {
  if (!value) return;
  value_ = value;
  emit changed();
}

}  // namespace vellora::runner
