#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>
#include <vector>

#include "PrivateSessionBus.h"

namespace vellora::test {

// The settings part of an XDG desktop portal, published on a test's bus, holding a colour scheme. It answers
// "ReadOne" (unless `hasReadOne` is off, as on portals before version 2) and "Read", which wraps the value in
// one variant more. With `holdReplies` set, calls stay unanswered until release() (a portal that hangs).
class FakeDesktopPortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  static constexpr const char* kService = "org.freedesktop.portal.Desktop";
  static constexpr const char* kPath = "/org/freedesktop/portal/desktop";

  explicit FakeDesktopPortal(QDBusConnection bus) : bus_(std::move(bus)) {}
  ~FakeDesktopPortal() override { unpublish(); }

  // Takes the portal's bus name and object path; false when either is taken.
  bool publish() {
    return bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && bus_.registerService(kService);
  }
  void unpublish() {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
  }

  // Sends SettingChanged(namespace, key, value) from the portal's connection.
  void announce(const QString& nameSpace, const QString& key, uint value) { announceFrom(bus_, nameSpace, key, value); }
  static void announceFrom(QDBusConnection bus, const QString& nameSpace, const QString& key, uint value) {
    auto signal = QDBusMessage::createSignal(kPath, "org.freedesktop.portal.Settings", "SettingChanged");
    signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
    bus.send(signal);
  }

  // Answers every held call with the colour scheme the portal holds now.
  void release() {
    for (const auto& [call, wrapped] : held_) bus_.send(call.createReply(answer(wrapped)));
    held_.clear();
  }
  [[nodiscard]] std::size_t heldCalls() const { return held_.size(); }

  uint colorScheme = 0;
  bool hasReadOne = true;
  bool holdReplies = false;

 public slots:
  QDBusVariant ReadOne(const QString& nameSpace, const QString& key) {
    if (!hasReadOne) {
      sendErrorReply(QDBusError::UnknownMethod, "No such method ReadOne");
      return {};
    }
    return reply(nameSpace, key, false);
  }
  QDBusVariant Read(const QString& nameSpace, const QString& key) { return reply(nameSpace, key, true); }

 private:
  QDBusVariant reply(const QString& nameSpace, const QString& key, bool wrapped) {
    if (nameSpace != "org.freedesktop.appearance" || key != "color-scheme") {
      sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
      return {};
    }
    if (holdReplies) {
      setDelayedReply(true);
      held_.emplace_back(message(), wrapped);
      return {};
    }
    return QDBusVariant(answer(wrapped));
  }
  [[nodiscard]] QVariant answer(bool wrapped) const {
    const QVariant value = QVariant::fromValue(QDBusVariant(colorScheme));
    return wrapped ? QVariant::fromValue(QDBusVariant(value)) : value;
  }

  QDBusConnection bus_;
  std::vector<std::pair<QDBusMessage, bool>> held_;
};

// A session bus of the suite's own, with the portal on the connection "portal". Further peers come from
// connect(name); every connection ends with the test.
class DesktopPortalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bus = new PrivateSessionBus; }
  static void TearDownTestSuite() { delete bus; }

  void SetUp() override { ASSERT_FALSE(bus->address().isEmpty()) << "dbus-daemon is needed for this test"; }
  void TearDown() override {
    portal.unpublish();
    for (const QString& name : connectionNames) QDBusConnection::disconnectFromBus(name);
  }

  QDBusConnection connect(const QString& name) {
    connectionNames << name;
    return QDBusConnection::connectToBus(bus->address(), name);
  }

  static inline PrivateSessionBus* bus = nullptr;
  QStringList connectionNames;  // before the connections, which it names
  QDBusConnection portalBus = connect("portal");
  FakeDesktopPortal portal{portalBus};
};

}  // namespace vellora::test
