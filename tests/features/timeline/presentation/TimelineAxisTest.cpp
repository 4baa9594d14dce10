/*
 * Checks the tick rows a time axis produces for a span of time: how many there are at a given
 * number of pixels per day, what their labels say, and which are marked as today, midnight or
 * bold. Labels follow the applied formatting locale, which is not passed to the axis, so the
 * fixture sets it around each test. The axis also keeps labels it has written, so a change of
 * locale shows only after forgetLabels().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "features/localizations/notifiers/FormattingLocale.h"
#include "features/timeline/presentation/TimelineAxis.h"

namespace vellora::test {
namespace {

// The tests run with TZ=Europe/Berlin; 14 May 2025 is a Wednesday.
QDateTime at(int d, int h = 0) { return QDateTime(QDate(2025, 5, d), QTime(h, 0), Qt::LocalTime); }

class TimelineAxisTest : public ::testing::Test {
 protected:
  void SetUp() override { FormattingLocale::apply(QStringLiteral("en")); }
  // The last test leaves Russian applied; without this, tests that run later in the same process
  // would start with it.
  void TearDown() override { FormattingLocale::apply(QStringLiteral("en")); }

  TimelineAxis axis;
};

// Day labels are written from the pattern "E d": the weekday first, whatever order the language's own
// month-day skeleton takes.
TEST_F(TimelineAxisTest, LabelsAndTodayByStep) {
  struct Row {
    QDateTime time;
    const char* label;
    bool today, midnight, bold;
  };
  struct Case {
    const char* name;
    QDateTime from, to;
    double pixelsPerDay;
    QDate today;
    std::size_t count;
    // Only these leading rows are compared in full. The end of the span gets no tick of its own:
    // one day in three-hour steps gives 8 rows, not 9, and 90 days in weeks give 13, on days 0, 7
    // and so on up to 84.
    std::vector<Row> first;
  } const cases[] = {
      {"three-hour steps: today's date in bold, its hours not",
       at(14),
       at(15),
       1000,
       QDate(2025, 5, 14),
       8,
       {{at(14), "Wed 14", true, true, true}, {at(14, 3), "03:00", true, false, false}}},
      {"the same hours on another day",
       at(14),
       at(15),
       1000,
       QDate(2025, 5, 15),
       8,
       {{at(14), "Wed 14", false, true, false}, {at(14, 3), "03:00", false, false, false}}},
      {"daily steps",
       at(13),
       at(20),
       100,
       QDate(2025, 5, 14),
       7,
       {{at(13), "Tue 13", false, true, false}, {at(14), "Wed 14", true, true, true}}},
      {"weekly steps from Monday",
       at(12),
       at(12).addDays(90),
       1000.0 / 90,
       QDate(2025, 5, 12),
       13,
       {{at(12), "May 12", true, true, true}, {at(19), "May 19", false, true, false}}},
  };
  for (const Case& c : cases) {
    const std::vector<TimelineTickRow> rows =
        axis.rows(c.from.toMSecsSinceEpoch(), c.to.toMSecsSinceEpoch(), c.pixelsPerDay, c.today);
    // Ends the test here on a mismatch, so that rows[i] below cannot read past a shorter result.
    ASSERT_EQ(rows.size(), c.count) << c.name;
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      const Row& row = c.first[i];
      EXPECT_EQ(rows[i], (TimelineTickRow{.ms = double(row.time.toMSecsSinceEpoch()),
                                          .label = QString::fromUtf8(row.label),
                                          .today = row.today,
                                          .midnight = row.midnight,
                                          .bold = row.bold}))
          << c.name << " #" << i;
    }
  }
}

// NaN has its own place in the list because it compares false with everything: a check for a width
// of zero or less would let it through.
TEST_F(TimelineAxisTest, NoTicksWithoutAWidth) {
  for (const double pixelsPerDay : {0.0, -5.0, std::nan("")})
    EXPECT_TRUE(
        axis.rows(at(14).toMSecsSinceEpoch(), at(21).toMSecsSinceEpoch(), pixelsPerDay, QDate(2025, 5, 14)).empty())
        << pixelsPerDay;
}

TEST_F(TimelineAxisTest, LabelsAreWrittenAgainOnlyOnceForgotten) {
  // The same 100 px a day as the daily case above, so the first label is a weekday and a day.
  // Today lies outside the span and has no part in the text.
  const auto firstLabel = [&] {
    return axis.rows(at(14).toMSecsSinceEpoch(), at(21).toMSecsSinceEpoch(), 100, QDate(2025, 5, 1))[0].label;
  };
  EXPECT_EQ(firstLabel(), "Wed 14");
  FormattingLocale::apply(QStringLiteral("ru"));
  EXPECT_EQ(firstLabel(), "Wed 14");
  axis.forgetLabels();
  EXPECT_EQ(firstLabel(), "ср 14") << "weekday first in every language";
}

}  // namespace
}  // namespace vellora::test
