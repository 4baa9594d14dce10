/*
 * Checks the wording of missed reminders and of reminder offsets, then the selector model that
 * writes a picked offset into an observable value. A pick goes from choose() to the service's
 * permission answer, and from there either to the value holder or to the permissionRefused signal.
 * The outcome may come after choose() returns, so the tests wait for it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TestHelpers.h"
#include "core/utils/Futures.h"
#include "features/localizations/data/AppLocale.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/MissedReminderText.h"
#include "features/notification/presentation/NotificationAtSelectorModel.h"

namespace vellora {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using test::waitUntil;

// A reminder shown late says so and when it was due: today or yesterday, in the stored language.
TEST(MissedReminderTextTest, MarksTheBodyWithTheDayAndTimeItWasDue) {
  // A fixed morning hour makes the day boundary easy to cross: 1800 seconds earlier is 07:30
  // today, while -11 * 3600 + 900 is 10 hours 45 minutes earlier, 21:15 yesterday.
  const QDateTime now(QDate(2026, 12, 18), QTime(8, 0), Qt::LocalTime);
  struct Case {
    const char* locale;
    // The last case passes its time in UTC and still expects 07:30, so the text must be built from
    // local time.
    QDateTime at;
    // An empty body yields the mark alone, without a trailing line break.
    const char* body;
    const char* expected;
  } const cases[] = {
      {"en", now.addSecs(-1800), "10:00 - 11:00", "Missed reminder · Today at 07:30\n10:00 - 11:00"},
      {"en", now.addSecs(-11 * 3600 + 900), "10:00 - 11:00", "Missed reminder · Yesterday at 21:15\n10:00 - 11:00"},
      {"ru", now.addSecs(-11 * 3600 + 900), "", "Пропущенное напоминание · Вчера в 21:15"},
      {"pt", now.addSecs(-1800).toUTC(), "", "Lembrete perdido · Hoje às 07:30"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<AppLocalizations> texts =
        lookupAppLocalizations(AppLocale::parse(QString::fromLatin1(c.locale)));
    EXPECT_EQ(missedReminderBody(*texts, c.at, now, QString::fromUtf8(c.body)), QString::fromUtf8(c.expected))
        << c.locale;
  }
}

TEST(NotificationAtSelectorFormatTest, LabelsOffsetsByWholeDaysThenHoursThenMinutes) {
  // The largest unit that fits is counted in whole numbers and must then match an offered choice.
  // 90 minutes count as 1 hour and 36 hours as 1 day, but 10 days, 45 minutes and 4 minutes match
  // nothing and read "None".
  struct Case {
    std::optional<seconds> offset;
    QString english;
  };
  const Case cases[] = {
      {std::nullopt, "None"},
      {seconds(0), "None"},
      {minutes(4), "None"},
      {minutes(5), "5 minutes before"},
      {seconds(5 * 60 + 59), "5 minutes before"},
      {minutes(10), "10 minutes before"},
      {minutes(30), "30 minutes before"},
      {minutes(45), "None"},
      {hours(1), "1 hour before"},
      {minutes(90), "1 hour before"},
      {hours(2), "None"},
      {hours(12), "12 hours before"},
      {hours(24), "1 day before"},
      {hours(36), "1 day before"},
      {hours(48), "None"},
      {hours(24 * 7), "1 week before"},
      {hours(24 * 10), "None"},
      {hours(24 * 14), "2 weeks before"},
      {hours(24 * 15), "None"},
  };
  const auto english = lookupAppLocalizations(AppLocale::parse(u"en"));
  for (const Case& c : cases) {
    EXPECT_EQ(NotificationAtSelectorModel::formatDateTime(*english, c.offset), c.english)
        << (c.offset ? c.offset->count() : -1);
  }
}

TEST(NotificationAtSelectorFormatTest, EveryChoiceIsLabelledByItsOwnKey) {
  // Ties the table of choices to the label lookup: a choice added to one but not to the other
  // fails here.
  for (const auto& choice : NotificationAtSelectorModel::kChoices) {
    EXPECT_EQ(NotificationAtSelectorModel::labelKey(choice.offset), choice.label);
  }
}

// Stands in for the notification service with a permission answer the test sets.
class PermissionService final : public NotificationService {
 public:
  bool permitted = true;
  // Reads the flag at each call, so a test can change it after the selector has been given the
  // service.
  QFuture<bool> checkPermission() override { return readyFuture(permitted); }
};

class NotificationAtSelectorModelTest : public ::testing::Test {
 protected:
  NotificationAtSelectorModelTest() {
    selector.setNotificationService(&service);
    selector.setValueNotifier(&holder);
  }

  // The selector receives the addresses of service and holder, so both are declared first and are
  // destroyed after it.
  PermissionService service;
  // Starts at 600 seconds, so an untouched value can be told from a cleared or a newly written
  // one.
  ObservableValue holder{QVariant::fromValue<qint64>(600)};
  NotificationAtSelectorModel selector;
};

TEST_F(NotificationAtSelectorModelTest, OffersTheNineChoicesInOrder) {
  const QVariantList items = selector.items();
  ASSERT_EQ(items.size(), 9);
  // The first choice carries null rather than 0 as its value; picking it clears the offset.
  EXPECT_TRUE(items[0].toMap()["value"].isNull());
  EXPECT_EQ(items[0].toMap()["key"], "notificationNone");
  // Two weeks in seconds: 14 * 86,400 = 1,209,600.
  EXPECT_EQ(items[8].toMap()["value"].toLongLong(), 1'209'600);
  EXPECT_EQ(items[8].toMap()["key"], "notificationTwoWeeks");
}

TEST_F(NotificationAtSelectorModelTest, PermittedPickIsWrittenAndNoneClearsTheOffset) {
  selector.choose(QVariant::fromValue<qint64>(3'600));
  ASSERT_TRUE(waitUntil([&] { return holder.value().toLongLong() == 3'600; }));
  selector.choose(QVariant());
  ASSERT_TRUE(waitUntil([&] { return holder.value().isNull(); }));
}

TEST_F(NotificationAtSelectorModelTest, PickWithoutPermissionWritesNothingAndAsksForIt) {
  service.permitted = false;
  // Connected before choose(), so the refusal is counted even if it is signalled at once.
  QSignalSpy refused(&selector, &NotificationAtSelectorModel::permissionRefused);
  selector.choose(QVariant::fromValue<qint64>(300));
  ASSERT_TRUE(waitUntil([&] { return refused.count() == 1; }));
  // Checked after the refusal has arrived, when the pick is already decided; the initial 600 must
  // still be there.
  EXPECT_EQ(holder.value().toLongLong(), 600);
}

}  // namespace
}  // namespace vellora
