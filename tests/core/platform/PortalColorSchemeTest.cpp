/*
 * Runs the portal's colour scheme reader against a fake desktop portal on a D-Bus bus. Each test
 * sets up the fake first, then calls start() and lets the event loop turn, because the answer and
 * the change signals arrive only there. A missing optional means that nothing is known, which is
 * kept apart from the scheme 0. The last test needs no bus and checks the unpacking of a reply by
 * itself.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QSignalSpy>

#include "TestHelpers.h"
#include "core/platform/PortalColorScheme.h"
#include "fakes/FakeDesktopPortal.h"

using namespace vellora;
using vellora::test::FakeDesktopPortal;

namespace {

// The reader on a connection of its own, beside the portal's.
class PortalColorSchemeTest : public test::DesktopPortalTest {
 protected:
  // Returns once everything `connection` was sent before has been answered and handed to its receivers.
  static void settle(QDBusConnection connection) {
    (void)connection.interface()->serviceOwner("org.freedesktop.DBus");
    // The blocking call above brings earlier messages in; their receivers run only when this
    // thread handles its events.
    QCoreApplication::processEvents();
  }

  QDBusConnection reader = connect("reader");
};

TEST_F(PortalColorSchemeTest, StartReturnsAtOnceAndTheAnswerComesWithEitherMethod) {
  ASSERT_TRUE(portal.publish());
  const struct {
    bool hasReadOne;
    uint scheme;
  } cases[] = {{true, 1}, {true, 2}, {false, 1}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ReadOne " << c.hasReadOne << ", scheme " << c.scheme);
    portal.hasReadOne = c.hasReadOne;
    portal.colorScheme = c.scheme;
    PortalColorScheme scheme(reader);
    QSignalSpy changed(&scheme, &SystemColorScheme::changed);
    scheme.start();
    // Nothing has turned the event loop since start(), so a value here would mean that start() had
    // blocked for the answer.
    EXPECT_EQ(scheme.colorScheme(), std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return scheme.colorScheme().has_value(); }));
    EXPECT_EQ(scheme.colorScheme(), c.scheme);
    EXPECT_EQ(changed.count(), 1);
  }
}

TEST_F(PortalColorSchemeTest, FollowsThePortalsChangesAndNoOneElses) {
  ASSERT_TRUE(portal.publish());
  portal.colorScheme = 1;
  PortalColorScheme scheme;  // on the session bus, which is the suite's
  QSignalSpy changed(&scheme, &SystemColorScheme::changed);
  scheme.start();
  // The first answer has to be in before the signals go out, or the count below could not tell
  // them apart.
  ASSERT_TRUE(test::waitUntil([&] { return scheme.colorScheme() == 1u; }));

  // Another peer on the bus claims a change: ignored. So are other settings of the portal.
  FakeDesktopPortal::announceFrom(connect("impostor"), "org.freedesktop.appearance", "color-scheme", 2);
  portal.announce("org.freedesktop.appearance", "accent-color", 2);
  portal.announce("org.gnome.desktop.interface", "color-scheme", 2);
  // Sent last on purpose: once this 0 has arrived, the portal's two unrelated signals before it
  // have been handled too.
  portal.announce("org.freedesktop.appearance", "color-scheme", 0);
  ASSERT_TRUE(test::waitUntil([&] { return scheme.colorScheme() == 0u; }));
  // One for the first answer (1) and one for the change to 0.
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(PortalColorSchemeTest, AChangeSignalledBeforeALateAnswerWins) {
  ASSERT_TRUE(portal.publish());
  portal.holdReplies = true;
  PortalColorScheme scheme(reader);
  scheme.start();
  // The call must be waiting at the portal before the signal goes out, or the answer would not be
  // the late one.
  ASSERT_TRUE(test::waitUntil([&] { return portal.heldCalls() == 1; }));
  portal.announce("org.freedesktop.appearance", "color-scheme", 2);
  ASSERT_TRUE(test::waitUntil([&] { return scheme.colorScheme() == 2u; }));
  portal.colorScheme = 1;
  portal.release();
  // The portal's side goes first so that its reply is on the way, then the reader's so that it is
  // taken in; otherwise the check could pass before the answer came.
  settle(portalBus);
  settle(reader);
  EXPECT_EQ(scheme.colorScheme(), 2u);
}

TEST_F(PortalColorSchemeTest, WithoutAPortalOrABusNothingIsKnown) {
  PortalColorScheme withoutPortal(reader);
  withoutPortal.start();
  settle(reader);
  EXPECT_EQ(withoutPortal.colorScheme(), std::nullopt);

  PortalColorScheme withoutBus(QDBusConnection(QString("nothing")));
  withoutBus.start();
  EXPECT_EQ(withoutBus.colorScheme(), std::nullopt);
}

TEST(PortalColorSchemeUnwrapTest, AcceptsOneOrTwoVariantLayersAndNothingElse) {
  const struct {
    QVariant reply;
    std::optional<unsigned> expected;
  } cases[] = {
      {QVariant(uint(1)), 1u},
      {QVariant::fromValue(QDBusVariant(uint(2))), 2u},
      {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(0))))), 0u},
      {QVariant(QString("dark")), std::nullopt},
      {QVariant(QString("1")), std::nullopt},
      {QVariant(), std::nullopt},
  };
  // The text "1" gives nothing although QVariant could turn it into a number: the type counts, not
  // the convertibility.
  for (const auto& c : cases) EXPECT_EQ(PortalColorScheme::unwrap(c.reply), c.expected) << c.reply.typeName();
}

}  // namespace
