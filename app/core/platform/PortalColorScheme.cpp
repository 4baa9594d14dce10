#include "core/platform/PortalColorScheme.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include "core/platform/PlatformLogging.h"

namespace vellora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

}  // namespace

PortalColorScheme::PortalColorScheme(QObject* parent) : SystemColorScheme(parent) {}

PortalColorScheme::PortalColorScheme(QDBusConnection bus, QObject* parent)
    : SystemColorScheme(parent), bus_(std::move(bus)) {}

void PortalColorScheme::start() {
  if (started_) return;
  started_ = true;
  QDBusConnection bus = bus_ ? *bus_ : QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
              SLOT(onSettingChanged(QDBusMessage)));
  read(bus, QStringLiteral("ReadOne"));
}

void PortalColorScheme::read(QDBusConnection bus, const QString& method) {
  auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call << kNamespace << kKey;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bus, method](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    const QDBusMessage reply = done->reply();
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      // A change signalled while the call was on its way is newer than the answer.
      if (!value_) store(unwrap(reply.arguments().constFirst()));
      return;
    }
    // Portals before version 2 know only Read; anything else (no portal, no such setting) ends the attempt.
    if (method == QLatin1String("ReadOne") &&
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
      read(bus, QStringLiteral("Read"));
      return;
    }
    qCDebug(lcPlatform).noquote() << "Desktop colour scheme not available:" << reply.errorName()
                                  << reply.errorMessage();
  });
}

std::optional<unsigned> PortalColorScheme::unwrap(const QVariant& reply) {
  QVariant value = reply;
  for (int depth = 0; depth < 3 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth) {
    value = value.value<QDBusVariant>().variant();
  }
  bool ok = false;
  const unsigned number = value.toUInt(&ok);
  if (!ok || value.metaType() == QMetaType::fromType<QString>()) return std::nullopt;
  return number;
}

void PortalColorScheme::onSettingChanged(const QDBusMessage& message) {
  const QVariantList arguments = message.arguments();
  if (arguments.size() != 3 || arguments[0].toString() != kNamespace || arguments[1].toString() != kKey) return;
  store(unwrap(arguments[2]));
}

void PortalColorScheme::store(std::optional<unsigned> value) {
  if (!value) return;
  value_ = value;
  emit changed();
}

}  // namespace vellora
