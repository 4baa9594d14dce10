#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

#include "PrivateSessionBus.h"
#include "SystemColorScheme.h"
#include "TestHelpers.h"

using namespace vellora;
using namespace vellora::runner;

namespace {

const char* kPath = "/org/freedesktop/portal/desktop";
const char* kInterface = "org.freedesktop.portal.Settings";

// The settings part of the desktop portal, answering with the colour scheme it holds.
class FakePortalSettings : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  uint scheme = 1;

 public slots:
  // Like the portal, "Read" wraps the value in one variant more than its signature says.
  QDBusVariant Read(const QString& group, const QString& key) {
    if (group != "org.freedesktop.appearance" || key != "color-scheme") return QDBusVariant(QVariant(QString()));
    return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
  }
};

class PortalColorSchemeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bus = new test::PrivateSessionBus; }
  static void TearDownTestSuite() { delete bus; }

  void SetUp() override {
    ASSERT_FALSE(bus->address().isEmpty()) << "no dbus-daemon";
    portal = QDBusConnection::connectToBus(bus->address(), "portal");
    ASSERT_TRUE(portal.registerService("org.freedesktop.portal.Desktop"));
    ASSERT_TRUE(portal.registerObject(kPath, &settings, QDBusConnection::ExportAllSlots));
  }
  void TearDown() override {
    portal.unregisterObject(kPath);
    portal.unregisterService("org.freedesktop.portal.Desktop");
    QDBusConnection::disconnectFromBus("portal");
  }
  void change(const QString& group, const QString& key, uint value) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, "SettingChanged");
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    portal.send(signal);
  }

  static inline test::PrivateSessionBus* bus = nullptr;
  QDBusConnection portal{QString()};
  FakePortalSettings settings;
};

TEST_F(PortalColorSchemeTest, ReadsTheSchemeAtStartAndFollowsChanges) {
  settings.scheme = 1;
  PortalColorScheme scheme;
  QSignalSpy changed(&scheme, &SystemColorScheme::changed);
  scheme.start();
  ASSERT_TRUE(test::waitUntil([&] { return scheme.colorScheme().has_value(); }));
  EXPECT_EQ(scheme.colorScheme(), 1u);

  change("org.freedesktop.appearance", "color-scheme", 2);
  ASSERT_TRUE(test::waitUntil([&] { return scheme.colorScheme() == 2u; }));
  // Other settings of the portal are not the colour scheme.
  change("org.freedesktop.appearance", "accent-color", 1);
  change("org.gnome.desktop.interface", "color-scheme", 1);
  change("org.freedesktop.appearance", "color-scheme", 0);
  ASSERT_TRUE(test::waitUntil([&] { return scheme.colorScheme() == 0u; }));
  EXPECT_EQ(changed.count(), 3);
}

TEST(PortalColorSchemeUnwrapTest, AcceptsOneOrTwoVariantLayersAndNothingElse) {
  EXPECT_EQ(PortalColorScheme::unwrap(QVariant(uint(1))), 1u);
  EXPECT_EQ(PortalColorScheme::unwrap(QVariant::fromValue(QDBusVariant(uint(2)))), 2u);
  EXPECT_EQ(PortalColorScheme::unwrap(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(0)))))),
            0u);
  EXPECT_EQ(PortalColorScheme::unwrap(QVariant(QString("dark"))), std::nullopt);
  EXPECT_EQ(PortalColorScheme::unwrap(QVariant()), std::nullopt);
}

}  // namespace

#include "PortalColorSchemeTest.moc"
