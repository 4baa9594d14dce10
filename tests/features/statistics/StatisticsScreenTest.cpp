#include <gtest/gtest.h>

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "components/routes/Navigator.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;

namespace {

QDateTime at(int year, int month, int day, int hour = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime);
}

// The heat map in the real shell, over the real database, opened the way the calendar opens it.
class StatisticsScreenTest : public test::AppMainFixture {
 public:
  // Home (active) with a busy 2025: tasks of one to four days all through the year, and a crowd of them in the
  // middle of March.
  void openShell() {
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [](RootContainer& container) {
      std::vector<CreateTodoParams> tasks;
      const auto add = [&](QDateTime start, QDateTime end) {
        tasks.push_back(
            {.title = "Task", .startedAt = std::move(start), .completedAt = std::move(end), .projectId = 1});
      };
      for (int i = 0; i < 200; ++i) {
        const QDate day = QDate(2025, 1, 1).addDays((i * 11) % 360);
        add(QDateTime(day, QTime(9, 0), Qt::LocalTime), QDateTime(day.addDays(i % 4), QTime(17, 0), Qt::LocalTime));
      }
      for (int i = 0; i < 25; ++i) add(at(2025, 3, 10 + i % 5, 8), at(2025, 3, 14, 18));
      test::await(container.todoRepository->createTodos(tasks));
    }));
  }
  // Opens "/statistics" on `initialDate` and waits for its days to be coloured; `result` gets what it closes with.
  void openHeatMap(const QDateTime& initialDate) {
    auto* navigator = engine->singletonInstance<Navigator*>(qmlTypeId("Vellora", 1, 0, "Navigator"));
    ASSERT_NE(navigator, nullptr);
    closed = false;
    ModalRoute* route = navigator->showModal("/statistics", {{"initialDate", initialDate}});
    ASSERT_NE(route, nullptr);
    QObject::connect(route, &ModalRoute::closed, [this](const QVariant& value) {
      closed = true;
      result = value;
    });
    ASSERT_NE(waitFor("statisticsScreen"), nullptr);
    ASSERT_TRUE(test::waitUntil([&] {
      return dayCell(2025, 3, 12) && dayCell(2025, 3, 12)->property("taskCount").toInt() > 0;
    })) << "the March crowd is not shown";
    // Slid in from the left to its place.
    ASSERT_TRUE(test::waitUntil([&] { return sceneRect(find("statisticsScreen")).x() == 0; }));
  }
  [[nodiscard]] QQuickItem* dayCell(int year, int month, int day) const {
    return findWhere([&](QQuickItem* item) {
      return item->objectName() == "heatMapDay" && item->property("year").toInt() == year &&
             item->property("month").toInt() == month && item->property("day").toInt() == day;
    });
  }
  [[nodiscard]] QQuickItem* chip(int year) const {
    return findWhere(
        [&](QQuickItem* item) { return item->objectName() == "yearChip" && item->property("year").toInt() == year; });
  }
  // Waits for the page to slide out to the left and go.
  void waitUntilGone() {
    EXPECT_TRUE(test::waitUntil([&] {
      QQuickItem* screen = find("statisticsScreen");
      return screen == nullptr || sceneRect(screen).x() < -1;
    })) << "it does not slide out";
    EXPECT_TRUE(test::waitUntil([&] { return find("statisticsScreen") == nullptr; }));
  }

  bool closed = false;
  QVariant result;
};

TEST_F(StatisticsScreenTest, ATappedDayClosesTheHeatMapWithThatDayAndTheCloseButtonWithNothing) {
  ASSERT_NO_FATAL_FAILURE(openShell());
  ASSERT_NO_FATAL_FAILURE(openHeatMap(at(2025, 6, 15, 14)));
  ASSERT_NE(chip(2025), nullptr);
  EXPECT_TRUE(chip(2025)->property("isSelected").toBool()) << "it opens on the initial date's year";
  EXPECT_FALSE(chip(2024)->property("isSelected").toBool());

  // The crowd of March is dark, a day without tasks has the neutral colour.
  auto* theme = engine->singletonInstance<ThemeProvider*>(qmlTypeId("Vellora", 1, 0, "ThemeProvider"));
  QQuickItem* crowded = dayCell(2025, 3, 12);
  EXPECT_GE(crowded->property("taskCount").toInt(), 15);
  EXPECT_LT(crowded->property("color").value<QColor>().blue(), 0x80);
  QQuickItem* quiet = findWhere([](QQuickItem* item) {
    return item->objectName() == "heatMapDay" && item->property("year").toInt() == 2025 &&
           item->property("taskCount").toInt() == 0;
  });
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->property("color").value<QColor>(), theme->surfaceVariant());
  shoot("statistics-heat-map-light.png");
  ASSERT_NO_FATAL_FAILURE(setDark(true));
  EXPECT_EQ(quiet->property("color").value<QColor>(), theme->surfaceVariant());
  shoot("statistics-heat-map-dark.png");
  ASSERT_NO_FATAL_FAILURE(setDark(false));

  ASSERT_NO_FATAL_FAILURE(tap(crowded));
  ASSERT_TRUE(test::waitUntil([&] { return closed; }));
  EXPECT_EQ(result.toDateTime(), at(2025, 3, 12)) << "the day at local midnight";
  ASSERT_NO_FATAL_FAILURE(waitUntilGone());

  ASSERT_NO_FATAL_FAILURE(openHeatMap(at(2025, 3, 1)));
  ASSERT_NO_FATAL_FAILURE(tapNamed("statisticsClose"));
  ASSERT_TRUE(test::waitUntil([&] { return closed; }));
  EXPECT_FALSE(result.isValid()) << "closed with nothing";
  ASSERT_NO_FATAL_FAILURE(waitUntilGone());
  EXPECT_EQ(currentRoute(), "/");
}

// From the keyboard alone: the page opens with the keyboard on its initial day, which the first arrow shows; then
// Up and Down move a day, Left and Right a week, across months and years with the list following; Enter picks the
// day, Escape closes with nothing.
TEST_F(StatisticsScreenTest, TheKeyboardWalksTheDaysAcrossYearsPicksOneWithEnterAndEscapeCloses) {
  ASSERT_NO_FATAL_FAILURE(openShell());
  ASSERT_NO_FATAL_FAILURE(openHeatMap(at(2025, 1, 9, 14)));
  // The day of the heat map that shows the focus ring, whole inside the list.
  const auto ringOn = [&](const QDate& day) {
    QQuickItem* cell = dayCell(day.year(), day.month(), day.day());
    QQuickItem* years = find("statisticsYears");
    return cell != nullptr && years != nullptr && ringShown(cell) && sceneRect(years).contains(sceneRect(cell));
  };
  struct Step {
    Qt::Key key;
    QDate day;
  };
  const std::vector<Step> steps{{Qt::Key_Down, {2025, 1, 9}},   {Qt::Key_Down, {2025, 1, 10}},
                                {Qt::Key_Up, {2025, 1, 9}},     {Qt::Key_Left, {2025, 1, 2}},
                                {Qt::Key_Left, {2024, 12, 26}}, {Qt::Key_Right, {2025, 1, 2}},
                                {Qt::Key_Left, {2024, 12, 26}}, {Qt::Key_Up, {2024, 12, 25}}};
  for (const Step& step : steps) {
    press(step.key);
    ASSERT_TRUE(test::waitUntil([&] { return ringOn(step.day); }))
        << "no ring in view on " << step.day.toString(Qt::ISODate).toStdString();
  }
  shoot("statistics-heat-map-keyboard-light.png");
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return closed; }));
  EXPECT_EQ(result.toDateTime(), at(2024, 12, 25));
  ASSERT_NO_FATAL_FAILURE(waitUntilGone());

  // Tab coming back to the days shows the key day at once.
  ASSERT_NO_FATAL_FAILURE(openHeatMap(at(2025, 3, 20)));
  EXPECT_FALSE(ringOn(QDate(2025, 3, 20))) << "the page opens with no ring until a key asks for it";
  press(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_TRUE(focusIn("statisticsClose"));
  press(Qt::Key_Tab);
  EXPECT_TRUE(test::waitUntil([&] { return ringOn(QDate(2025, 3, 20)); }));
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return closed; }));
  EXPECT_FALSE(result.isValid()) << "closed with nothing";
  ASSERT_NO_FATAL_FAILURE(waitUntilGone());
}

// In a narrow window the strip shows a few years; a chip that Tab reaches is scrolled into view, clear of the edge
// fades, so that Enter picks a year the user sees.
TEST_F(StatisticsScreenTest, TabScrollsTheFocusedYearChipIntoViewOnANarrowStrip) {
  window.resize(420, 760);
  ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == 420; }));
  ASSERT_NO_FATAL_FAILURE(openShell());
  ASSERT_NO_FATAL_FAILURE(openHeatMap(at(2025, 6, 15)));
  settle(700);
  QQuickItem* strip = find("statisticsYearChips");
  ASSERT_NE(strip, nullptr);
  // Whole inside the strip.
  const auto inView = [&](int year) {
    const QRectF shown = sceneRect(strip).adjusted(-0.5, 0, 0.5, 0);
    QQuickItem* item = chip(year);
    return item != nullptr && shown.contains(sceneRect(item));
  };
  ASSERT_FALSE(inView(2020)) << "the strip opens on the initial year, far from 2020";
  const auto chipFocused = [&](int year) {
    return focused() != nullptr && focused()->objectName() == "yearChip" && focused()->property("year").toInt() == year;
  };
  for (const int year : {2020, 2021, 2029}) {
    SCOPED_TRACE(year);
    for (int i = 0; i < 30 && !chipFocused(year); ++i) press(Qt::Key_Tab);
    ASSERT_TRUE(chipFocused(year));
    EXPECT_TRUE(test::waitUntil([&] { return inView(year); }));
    EXPECT_TRUE(ringShown(chip(year)));
  }
  // Back to 2020 from the keyboard, seen, then picked.
  for (int i = 0; i < 30 && !chipFocused(2020); ++i) press(Qt::Key_Tab);
  ASSERT_TRUE(test::waitUntil([&] { return inView(2020); }));
  shoot("statistics-narrow-focused-chip-light.png");
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return chip(2020)->property("isSelected").toBool(); }));
  EXPECT_EQ(find("statisticsYears")->property("contentY").toDouble(), 0);
  settle(700);
  EXPECT_TRUE(inView(2020)) << "the picked year's chip stays in view";
}

TEST_F(StatisticsScreenTest, AChipTapJumpsTheListToItsYear) {
  ASSERT_NO_FATAL_FAILURE(openShell());
  ASSERT_NO_FATAL_FAILURE(openHeatMap(at(2025, 6, 15)));
  ASSERT_NO_FATAL_FAILURE(tap(chip(2021)));
  ASSERT_TRUE(test::waitUntil([&] { return chip(2021)->property("isSelected").toBool(); }));
  EXPECT_FALSE(chip(2025)->property("isSelected").toBool());
  EXPECT_EQ(find("statisticsYears")->property("contentY").toDouble(), 350);
}

}  // namespace
