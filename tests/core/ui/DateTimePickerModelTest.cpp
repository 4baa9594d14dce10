#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/ui/DateTimePickerModel.h"

using namespace vellora;

namespace {

// Tests run in Europe/Berlin: clocks go forward on 2026-03-29 and back on 2026-10-25.
QDateTime local(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

class DateTimePickerModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.setClock([this] { return now; });
    model.setLabels([](const QString& t) { return "Today at " + t; },
                    [](const QString& t) { return "Yesterday at " + t; },
                    [](const QString& t) { return "Tomorrow at " + t; });
    model.setValueNotifier(&value);
  }
  QString textAt(const QDateTime& at, const QDateTime& shown) {
    now = at;
    value.setValue(shown);
    model.refresh();
    return model.text();
  }

  QDateTime now = local(2026, 6, 10, 12, 0);
  ObservableValue value;
  DateTimePickerModel model;
};

TEST_F(DateTimePickerModelTest, NamesTodayYesterdayAndTomorrow) {
  const struct {
    const char* name;
    QDateTime now, value;
    const char* text;
  } cases[] = {
      {"today", local(2026, 6, 10, 12, 0), local(2026, 6, 10, 14, 30), "Today at 14:30"},
      {"yesterday", local(2026, 6, 10, 12, 0), local(2026, 6, 9, 23, 59), "Yesterday at 23:59"},
      {"tomorrow", local(2026, 6, 10, 12, 0), local(2026, 6, 11, 0, 0), "Tomorrow at 00:00"},
      {"other day", local(2026, 6, 10, 12, 0), local(2025, 3, 7, 9, 5), "2025.03.07 09:05"},
      {"two days on", local(2026, 6, 10, 12, 0), local(2026, 6, 12, 8, 0), "2026.06.12 08:00"},
      {"just after midnight", local(2026, 6, 11, 0, 5), local(2026, 6, 10, 22, 0), "Yesterday at 22:00"},
      {"new year", local(2026, 12, 31, 23, 0), local(2027, 1, 1, 7, 15), "Tomorrow at 07:15"},
      // 24 hours before 00:30 on the day after the spring change is 23:30 two calendar days back, so the
      // calendar's yesterday gets no name.
      {"after the spring change", local(2026, 3, 30, 0, 30), local(2026, 3, 29, 20, 0), "2026.03.29 20:00"},
      {"before the spring change", local(2026, 3, 29, 23, 30), local(2026, 3, 28, 20, 0), "Yesterday at 20:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(textAt(c.now, c.value), c.text);
  }
}

TEST_F(DateTimePickerModelTest, TheSameValueIsRenamedOnTheNextDayOnceRefreshed) {
  EXPECT_EQ(textAt(local(2026, 6, 10, 15, 0), local(2026, 6, 10, 14, 30)), "Today at 14:30");
  now = local(2026, 6, 11, 9, 0);
  EXPECT_EQ(model.text(), "Today at 14:30");
  model.refresh();
  EXPECT_EQ(model.text(), "Yesterday at 14:30");
}

TEST_F(DateTimePickerModelTest, OutsideChangesUpdateTheTextAtOnce) {
  QSignalSpy textChanged(&model, &DateTimePickerModel::textChanged);
  value.setValue(local(2026, 6, 10, 8, 0));
  EXPECT_EQ(model.text(), "Today at 08:00");
  EXPECT_EQ(textChanged.count(), 1);
  value.setValue(QVariant());
  EXPECT_EQ(model.text(), "");
}

TEST_F(DateTimePickerModelTest, WithoutLabelsEveryDayIsNumeric) {
  DateTimePickerModel bare;
  bare.setClock([this] { return now; });
  bare.setValueNotifier(&value);
  value.setValue(local(2026, 6, 10, 14, 30));
  EXPECT_EQ(bare.text(), "2026.06.10 14:30");
}

TEST_F(DateTimePickerModelTest, PickerWindowAndInitialValues) {
  now = local(2026, 6, 10, 12, 34);
  value.setValue(local(2026, 8, 1, 9, 0));
  // 157 680 000 s either way: 1825 days, which is short of five calendar years.
  EXPECT_EQ(model.firstDate(), QDate(2021, 6, 11));
  EXPECT_EQ(model.lastDate(), QDate(2031, 6, 9));
  EXPECT_EQ(model.initialDate(), QDate(2026, 8, 1));
  // The time picker opens at the value's time of day, not the clock's; without a value at the clock's minute.
  EXPECT_EQ(model.initialTime(), QTime(9, 0));
  value.setValue(QVariant());
  EXPECT_EQ(model.initialTime(), QTime(12, 34));
  // A value outside the window opens the picker at the nearest bound.
  value.setValue(local(2040, 1, 1, 9, 0));
  EXPECT_EQ(model.initialDate(), QDate(2031, 6, 9));
  value.setValue(local(1999, 1, 1, 9, 0));
  EXPECT_EQ(model.initialDate(), QDate(2021, 6, 11));
}

TEST_F(DateTimePickerModelTest, CommitSetsTheLocalDayAndTimeWithZeroSeconds) {
  value.setValue(local(2026, 6, 10, 8, 0).addSecs(17));
  ASSERT_TRUE(model.commit(QDate(2026, 7, 2), 18, 45));
  EXPECT_EQ(value.value().toDateTime(), local(2026, 7, 2, 18, 45));
  EXPECT_EQ(value.value().toDateTime().time().second(), 0);
  // Refused: outside the window, or an impossible time. The value stays.
  EXPECT_FALSE(model.commit(QDate(2040, 1, 1), 10, 0));
  EXPECT_FALSE(model.commit(QDate(2026, 7, 3), 24, 0));
  EXPECT_EQ(value.value().toDateTime(), local(2026, 7, 2, 18, 45));
}

}  // namespace
