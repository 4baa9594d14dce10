#include "core/theme/PortalBrightnessSource.h"

#include <QDBusMessage>
#include <QDebug>

namespace vellora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

QVariant unwrap(QVariant value) {
  // Read (portal version 1) wraps the value in one more variant than ReadOne does.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

}  // namespace

PortalBrightnessSource::PortalBrightnessSource(QDBusConnection bus, QObject* parent)
    : SystemBrightnessSource(parent), bus_(std::move(bus)) {
  if (!bus_.isConnected()) return;
  bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
               SLOT(onSettingChanged(QString, QString, QDBusVariant)));
  if (const auto initial = read()) brightness_ = *initial;
}

std::optional<Brightness> PortalBrightnessSource::fromColorScheme(const QVariant& value) {
  const QVariant plain = unwrap(value);
  bool ok = false;
  const uint scheme = plain.toUInt(&ok);
  if (!ok) return std::nullopt;
  return scheme == 1 ? Brightness::dark : Brightness::light;
}

std::optional<Brightness> PortalBrightnessSource::read() const {
  for (const auto* method : {"ReadOne", "Read"}) {
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QString::fromLatin1(method));
    call << kNamespace << kKey;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kReadTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      return fromColorScheme(reply.arguments().constFirst());
    }
    // Portals before version 2 know only Read; anything else (no portal, no such setting) ends the attempt.
    if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
      qDebug().noquote() << "Desktop colour scheme not available:" << reply.errorName() << reply.errorMessage();
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void PortalBrightnessSource::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value) {
  if (nameSpace != kNamespace || key != kKey) return;
  if (const auto brightness = fromColorScheme(value.variant())) update(*brightness);
}

void PortalBrightnessSource::update(Brightness brightness) {
  if (brightness == brightness_) return;
  brightness_ = brightness;
  emit brightnessChanged();
}

}  // namespace vellora
