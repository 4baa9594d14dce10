#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <atomic>

#include "TestHelpers.h"
#include "core/theme/PortalBrightnessSource.h"

using namespace vellora;

namespace {

const QString kService = "org.freedesktop.portal.Desktop";
const QString kPath = "/org/freedesktop/portal/desktop";
const QString kInterface = "org.freedesktop.portal.Settings";

// The settings part of a desktop portal. It runs on a thread of its own, because the source under test makes a
// blocking call from the test's thread.
class FakePortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  std::atomic<uint> colorScheme{0};
  std::atomic<bool> hasReadOne{true};

 public slots:
  QDBusVariant ReadOne(const QString& nameSpace, const QString& key) {
    if (!hasReadOne) {
      sendErrorReply(QDBusError::UnknownMethod, "No such method ReadOne");
      return {};
    }
    return value(nameSpace, key);
  }
  // The older method wraps the value in one more variant.
  QDBusVariant Read(const QString& nameSpace, const QString& key) {
    return QDBusVariant(QVariant::fromValue(value(nameSpace, key)));
  }

 private:
  QDBusVariant value(const QString& nameSpace, const QString& key) {
    if (nameSpace != "org.freedesktop.appearance" || key != "color-scheme") {
      sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
      return {};
    }
    return QDBusVariant(QVariant::fromValue(uint(colorScheme)));
  }
};

// A session bus of the test's own, so nothing depends on the machine's desktop.
class PortalBrightnessSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    ASSERT_TRUE(daemon.waitForStarted(5000)) << "dbus-daemon is needed for this test";
    ASSERT_TRUE(test::waitUntil([&] { return daemon.canReadLine(); }));
    address = QString::fromUtf8(daemon.readLine()).trimmed();
    reader = connect("reader");
    portalBus = connect("portal");
    ASSERT_TRUE(reader.isConnected());
    portal.moveToThread(&portalThread);
    portalThread.start();
  }
  void TearDown() override {
    portalThread.quit();
    portalThread.wait();
    for (const auto& name : names) QDBusConnection::disconnectFromBus(name);
    daemon.kill();
    daemon.waitForFinished();
  }

  QDBusConnection connect(const QString& name) {
    names << name;
    return QDBusConnection::connectToBus(address, name);
  }
  void publishPortal() {
    ASSERT_TRUE(portalBus.registerObject(kPath, &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portalBus.registerService(kService));
  }
  // Sends SettingChanged from `bus`, and returns once the bus daemon has routed it.
  static void announce(QDBusConnection bus, const QString& key, uint value) {
    auto signal = QDBusMessage::createSignal(kPath, kInterface, "SettingChanged");
    signal << QString("org.freedesktop.appearance") << key << QVariant::fromValue(QDBusVariant(value));
    bus.send(signal);
    (void)bus.interface()->serviceOwner("org.freedesktop.DBus");
  }

  QProcess daemon;
  QString address;
  QStringList names;
  QDBusConnection reader{QString()};
  QDBusConnection portalBus{QString()};
  FakePortal portal;
  QThread portalThread;
};

TEST(PortalColorSchemeTest, ValuesMapToBrightness) {
  const struct {
    QVariant value;
    std::optional<Brightness> expected;
  } cases[] = {{QVariant::fromValue(uint(0)), Brightness::light},
               {QVariant::fromValue(uint(1)), Brightness::dark},
               {QVariant::fromValue(uint(2)), Brightness::light},
               {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(1))))), Brightness::dark},
               {QVariant(QString("dark")), std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(PortalBrightnessSource::fromColorScheme(c.value), c.expected);
}

TEST_F(PortalBrightnessSourceTest, ReadsThePortalWithEitherMethod) {
  publishPortal();
  portal.colorScheme = 1;
  EXPECT_EQ(PortalBrightnessSource(reader).brightness(), Brightness::dark);
  portal.hasReadOne = false;
  EXPECT_EQ(PortalBrightnessSource(reader).brightness(), Brightness::dark);
  portal.colorScheme = 2;
  EXPECT_EQ(PortalBrightnessSource(reader).brightness(), Brightness::light);
}

TEST_F(PortalBrightnessSourceTest, WithoutAPortalOrABusTheDesktopIsLight) {
  EXPECT_EQ(PortalBrightnessSource(reader).brightness(), Brightness::light);
  EXPECT_EQ(PortalBrightnessSource(QDBusConnection(QString("nothing"))).brightness(), Brightness::light);
}

TEST_F(PortalBrightnessSourceTest, FollowsThePortalsChangesAndNoOneElses) {
  publishPortal();
  PortalBrightnessSource source(reader);
  std::vector<Brightness> seen;
  QObject::connect(&source, &SystemBrightnessSource::brightnessChanged, [&] { seen.push_back(source.brightness()); });

  // Another peer on the bus claims a change: ignored. So is another setting of the portal.
  QDBusConnection impostor = connect("impostor");
  announce(impostor, "color-scheme", 1);
  announce(portalBus, "contrast", 1);
  announce(portalBus, "color-scheme", 2);
  announce(portalBus, "color-scheme", 1);
  ASSERT_TRUE(test::waitUntil([&] { return source.brightness() == Brightness::dark; }));
  EXPECT_EQ(seen, std::vector<Brightness>{Brightness::dark});

  announce(portalBus, "color-scheme", 0);
  ASSERT_TRUE(test::waitUntil([&] { return source.brightness() == Brightness::light; }));
  EXPECT_EQ(seen, (std::vector<Brightness>{Brightness::dark, Brightness::light}));
}

}  // namespace

#include "PortalBrightnessSourceTest.moc"
