/*
 * Feeds scripted platform replies to initTimezone and checks the outcome: a zone the database
 * knows comes back under the same id, while an unknown, empty or null reply fails the future with
 * a message for the user.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/startup/TimeZoneSetup.h"
#include "fakes/ScriptedPlatformChannel.h"

using namespace vellora;

namespace {

TEST(TimeZoneSetupTest, AcceptsEveryZoneOfTheDatabaseAndNamesTheOneItLacks) {
  struct Case {
    QVariant reply;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"Europe/Berlin", ""},
      {"Etc/UTC", ""},  // not in zone.tab, yet a zone of the database
      {"America/Argentina/Buenos_Aires", ""},
      {"Mars/Olympus", "The system's time zone Mars/Olympus is not in the time-zone database"},
      {"", "The system did not name its time zone"},
      {QVariant(), "The system did not name its time zone"},
  };
  for (const Case& c : cases) {
    test::ScriptedPlatformChannel channel;
    // The lambda refers to the current row, which outlives the channel made inside the loop body.
    channel.answers["timezone.getLocalTimezone"] = [&](const QVariantMap&) { return c.reply; };
    const QFuture<QTimeZone> zone = initTimezone(channel);
    EXPECT_EQ(test::errorOf(zone), c.error) << c.reply.toString().toStdString();
    // Only an accepted zone has a result to read; a failed future would throw here.
    if (*c.error == '\0') {
      EXPECT_EQ(zone.result().id(), c.reply.toString().toUtf8());
    }
  }
}

}  // namespace
