#include <gtest/gtest.h>

#include <QLocale>
#include <QPointer>
#include <QQuickItem>
#include <algorithm>
#include <map>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "core/utils/StringExtensions.h"
#include "features/home/presentation/HomeScreenModel.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;

namespace {

QDateTime on(const QDate& day, int hour) { return QDateTime(day, QTime(hour, 0), Qt::LocalTime); }

// A day of the current month other than today, so that tapping it changes the selection.
QDate otherDay() {
  const QDate today = QDate::currentDate();
  return QDate(today.year(), today.month(), today.day() == 1 ? 2 : 1);
}

QString monthTitle(const QDate& day) {
  return StringExtensions::capitalize(QLocale().standaloneMonthName(day.month()));
}

// The calendar page in the real shell over the real database: Home (active) with a task today and one on another
// day of this month, Work with a task today.
class HomeScreenTest : public test::AppMainFixture {
 public:
  void openCalendar(int width, int height, const QByteArray& locale = "en") {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home", "Work"}, locale, [](RootContainer& container) {
      TodoRepository& todos = *container.todoRepository;
      const QDate today = QDate::currentDate();
      const auto add = [&](const char* title, std::int64_t project, QDateTime start, QDateTime end) {
        test::await(todos.createTodo({.title = title, .startedAt = start, .completedAt = end, .projectId = project}));
      };
      add("Dentist", 1, on(today, 10), on(today, 11));
      add("Team sync", 1, on(today, 14), on(today, 15));
      add("Water the plants", 1, on(today, 18), on(today, 19));
      add("Plan the trip", 1, on(otherDay(), 9), on(otherDay(), 10));
      add("Board meeting", 2, on(today, 9), on(today, 10));
      // A busy month around them: every third day one to four tasks in the project's three statuses.
      const char* titles[] = {"Review the budget", "Call the bank", "Gym", "Read the contract"};
      for (int d = 3; d <= today.daysInMonth(); d += 3) {
        if (d == today.day()) continue;
        for (int i = 0; i <= d % 4; ++i)
          test::await(todos.createTodo({.title = titles[i],
                                        .startedAt = on(QDate(today.year(), today.month(), d), 9 + i),
                                        .completedAt = on(QDate(today.year(), today.month(), d), 10 + i),
                                        .statusId = i % 3 + 1,
                                        .projectId = 1}));
      }
    }));
    ASSERT_NE(waitFor("calendarPager"), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !tileTitles("homeDayList").isEmpty(); }));
  }
  // The day cell of `day` on the page shown.
  QQuickItem* cellOf(int day) {
    QQuickItem* pager = find("calendarPager");
    const QRectF shown = sceneRect(pager);
    return findWhere([&](QQuickItem* item) {
      return item->objectName() == "dayCell" && item->property("day").toInt() == day &&
             shown.contains(sceneRect(item).center());
    });
  }
  QStringList chipsOf(int day) {
    QStringList titles;
    QQuickItem* cell = cellOf(day);
    if (cell == nullptr) return titles;
    (void)findWhere([&](QQuickItem* item) {
      if (item->objectName() == "dayTodoChip" && isInside(item, cell)) titles << item->property("title").toString();
      return false;
    });
    return titles;
  }
  static bool isInside(QQuickItem* item, QQuickItem* container) {
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
      if (parent == container) return true;
    return false;
  }
  QString title() { return find("calendarMonthTitle")->property("text").toString(); }
  // The heat map's cell of `day`, once the month picker shows it.
  QQuickItem* heatMapCell(const QDate& day) {
    return findWhere([&](QQuickItem* item) {
      return item->objectName() == "heatMapDay" && item->property("year").toInt() == day.year() &&
             item->property("month").toInt() == day.month() && item->property("day").toInt() == day.day();
    });
  }
  // Every month grid made, shown or not.
  int gridsMade() const {
    int grids = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == "calendarGrid") ++grids;
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(window.contentItem());
    return grids;
  }
};

TEST_F(HomeScreenTest, DesktopPagesMonthsAndShowsTheSelectedDaysTasks) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(1280, 720));
  const QDate today = QDate::currentDate();
  EXPECT_NE(find("homeScreenDesktop"), nullptr) << "the calendar is the shell's first page";
  EXPECT_LE(gridsMade(), 3) << "month pages are made as they come into view, not all at once";
  EXPECT_EQ(find("calendarPager")->property("gridsMade").toInt(), 1)
      << "the open makes the month shown once, and neither January 2020 on the way nor the next month";
  EXPECT_EQ(title(), monthTitle(today));
  EXPECT_EQ(tileTitles("homeDayList"), (QStringList{"Dentist", "Team sync", "Water the plants"}))
      << "today's tasks of the active project";
  EXPECT_EQ(chipsOf(today.day()), (QStringList{"Dentist", "Team sync"}));
  EXPECT_EQ(findText("+1") != nullptr, true);
  ASSERT_NO_FATAL_FAILURE(shoot("home-desktop-light.png"));

  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarNextButton"));
  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(today.addMonths(1)); })) << title().toStdString();
  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarPreviousButton"));
  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(today); }));
  settle(400);
  // A swipe pages too, and Today comes back without animation.
  const QRectF pager = sceneRect(find("calendarPager"));
  dragOnWindow(QPoint(int(pager.right() - 60), int(pager.center().y())),
               QPoint(int(pager.left() + 60), int(pager.center().y())));
  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(today.addMonths(1)); })) << title().toStdString();
  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarTodayButton"));
  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(today); }));
  settle(400);

  ASSERT_NO_FATAL_FAILURE(tap(cellOf(otherDay().day())));
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles("homeDayList") == QStringList{"Plan the trip"}; }));
  // A hatched cell takes no taps.
  if (QQuickItem* empty = find("emptyDayCell")) {
    ASSERT_NO_FATAL_FAILURE(tap(empty));
    settle(100);
    EXPECT_EQ(tileTitles("homeDayList"), QStringList{"Plan the trip"});
  }
  // The year button opens the month picker; closed without a pick, it changes nothing.
  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarYearButton"));
  ASSERT_NE(waitFor("statisticsScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("statisticsClose"));
  ASSERT_TRUE(test::waitUntil([&] { return find("statisticsScreen") == nullptr; }));
  settle(400);
  EXPECT_EQ(title(), monthTitle(today));
  EXPECT_EQ(tileTitles("homeDayList"), QStringList{"Plan the trip"});

  // Today and selected at once: the selected fill, no border.
  ASSERT_NO_FATAL_FAILURE(tap(cellOf(today.day())));
  QQuickItem* fill = findWhere(
      [&](QQuickItem* item) { return item->objectName() == "dayCellFill" && isInside(item, cellOf(today.day())); });
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->property("border").value<QObject*>()->property("width").toInt(), 0);
  ASSERT_NO_FATAL_FAILURE(tap(cellOf(otherDay().day())));

  // A card opens the editor.
  ASSERT_TRUE(test::waitUntil([&] { return tile("Plan the trip", "homeDayList") != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tap(tile("Plan the trip", "homeDayList")));
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  EXPECT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Plan the trip"; }));
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));

  // Created on the selected day: 13:00 of it, and shown in its cell and list.
  ASSERT_NO_FATAL_FAILURE(tapNamed("sliverCreateButton"));
  ASSERT_NE(waitFor("todoCreateScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Book the hotel"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));
  ASSERT_TRUE(test::waitUntil([&] { return chipsOf(otherDay().day()).contains("Book the hotel"); }));
  EXPECT_TRUE(test::waitUntil([&] { return tileTitles("homeDayList").contains("Book the hotel"); }));
  const auto all = test::await(app->started().container->todoRepository->getAllTodos({.search = "Book the hotel"}));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all.front().startedAt, on(otherDay(), 13));

  // An outside agent's tasks: the active project's appears at once, another project's never.
  TodoRepository& todos = *app->started().container->todoRepository;
  test::await(todos.createTodo(
      {.title = "Agent task", .startedAt = on(otherDay(), 16), .completedAt = on(otherDay(), 17), .projectId = 1}));
  test::await(todos.createTodo(
      {.title = "Other project", .startedAt = on(otherDay(), 8), .completedAt = on(otherDay(), 9), .projectId = 2}));
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles("homeDayList").contains("Agent task"); }));
  settle(300);
  EXPECT_FALSE(tileTitles("homeDayList").contains("Other project"));
  EXPECT_FALSE(chipsOf(otherDay().day()).contains("Other project"));

  // An agent's rename reaches the chip it shows in place: the day's chips are not built again for it.
  const auto dentist = test::await(todos.getAllTodos({.search = "Dentist"}));
  ASSERT_EQ(dentist.size(), 1u);
  QList<QPointer<QQuickItem>> chips;
  (void)findWhere([&](QQuickItem* item) {
    if (item->objectName() == "dayTodoChip" && isInside(item, cellOf(today.day()))) chips << item;
    return false;
  });
  ASSERT_EQ(chips.size(), 2);
  UpdateTodoParams renamed = UpdateTodoParams::fromTodo(dentist.front());
  renamed.title = "Dentist at nine";
  test::await(todos.updateTodoById(renamed));
  ASSERT_TRUE(test::waitUntil([&] { return chipsOf(today.day()).contains("Dentist at nine"); }));
  settle(100);
  EXPECT_TRUE(std::all_of(chips.begin(), chips.end(), [](const QPointer<QQuickItem>& chip) { return !chip.isNull(); }))
      << "the renamed task's chip was made again";

  ASSERT_NO_FATAL_FAILURE(setDark(true));
  ASSERT_NO_FATAL_FAILURE(shoot("home-desktop-dark.png"));
}

// The month picker end to end: a day tapped in the heat map becomes the calendar's month and selected day, and a
// task created from there starts on it.
TEST_F(HomeScreenTest, ADayPickedInTheHeatMapIsSelectedAndGetsTheNewTask) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(1280, 720));
  const QDate today = QDate::currentDate();
  // January or March of this year: the heat map opens on the current year with its first months in view.
  const QDate picked(today.year(), today.month() == 1 ? 3 : 1, 10);
  test::await(app->started().container->todoRepository->createTodo(
      {.title = "Renew the passport", .startedAt = on(picked, 8), .completedAt = on(picked, 9), .projectId = 1}));

  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarYearButton"));
  ASSERT_NE(waitFor("statisticsScreen"), nullptr);
  const auto heatMapDay = [&] { return heatMapCell(picked); };
  ASSERT_TRUE(test::waitUntil([&] { return heatMapDay() && heatMapDay()->property("taskCount").toInt() == 1; }))
      << "the picked day shows its task in the heat map";
  ASSERT_TRUE(test::waitUntil([&] { return sceneRect(find("statisticsScreen")).x() == 0; }));
  ASSERT_NO_FATAL_FAILURE(tap(heatMapDay()));
  ASSERT_TRUE(test::waitUntil([&] { return find("statisticsScreen") == nullptr; }));

  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(picked); })) << title().toStdString();
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles("homeDayList") == QStringList{"Renew the passport"}; }));
  EXPECT_EQ(chipsOf(picked.day()), QStringList{"Renew the passport"});

  ASSERT_NO_FATAL_FAILURE(tapNamed("sliverCreateButton"));
  ASSERT_NE(waitFor("todoCreateScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Pick up the photos"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));
  ASSERT_TRUE(test::waitUntil([&] { return chipsOf(picked.day()).contains("Pick up the photos"); }));
  const auto created =
      test::await(app->started().container->todoRepository->getAllTodos({.search = "Pick up the photos"}));
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created.front().startedAt, on(picked, 13));
}

// Tasks may lie in any year up to 9999: the pager goes on past ten years ahead to December 9999 and stops there,
// its cells still on the grid so far out.
TEST_F(HomeScreenTest, TheCalendarPagesToDecember9999) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(1280, 720));
  auto* home = find("homeScreenDesktop")->property("model").value<HomeScreenModel*>();
  ASSERT_NE(home, nullptr);
  home->showPage(home->pageCount() - 2);
  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(QDate(9999, 11, 1)); })) << title().toStdString();
  for (int i = 0; i < 2; ++i) {
    ASSERT_NO_FATAL_FAILURE(tapNamed("calendarNextButton"));
    settle(400);
  }
  EXPECT_EQ(title(), monthTitle(QDate(9999, 12, 1)));
  EXPECT_EQ(find("calendarYearButton")->property("text").toString(), "9999");
  // The page's read reaches past its month (into the year 10000) and still brings the month's tasks.
  const QDateTime last(QDate(9999, 12, 15), QTime(9, 0), Qt::LocalTime);
  test::await(app->started().container->todoRepository->createTodo(
      {.title = "Far future", .startedAt = last, .completedAt = last.addSecs(3600), .projectId = 1}));
  EXPECT_TRUE(test::waitUntil([&] { return chipsOf(15) == QStringList{"Far future"}; }));
  // 1 December 9999 is a Wednesday: the third cell of the first row.
  const QRectF pager = sceneRect(find("calendarPager"));
  const QRectF first = sceneRect(cellOf(1));
  EXPECT_NEAR(first.left() - pager.left(), 2 * pager.width() / 7, 0.5);
  ASSERT_NO_FATAL_FAILURE(shoot("home-desktop-9999.png"));
}

// A busy day's bar stands under its number, which stays where a free day has it: the rows read evenly.
TEST_F(HomeScreenTest, MobileDayNumbersStandAlikeOnBusyAndFreeDays) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(420, 760));
  settle(400);
  std::map<int, std::vector<double>> offsetsByTasks;  // 0 or 1 bar: the number's top within its cell
  for (QQuickItem* cell : itemsNamed("dayCell", "calendarPager")) {
    if (cellOf(cell->property("day").toInt()) != cell) continue;
    QQuickItem* number = cell->findChild<QQuickItem*>("dayCellNumber");
    const bool busy =
        findWhere([&](QQuickItem* item) { return item->objectName() == "dayTodoBar" && isInside(item, cell); });
    offsetsByTasks[busy].push_back(number->mapToItem(cell, QPointF(0, 0)).y());
  }
  ASSERT_EQ(offsetsByTasks.size(), 2u) << "busy and free days in view";
  const double free = offsetsByTasks[0].front();
  for (const auto& [busy, offsets] : offsetsByTasks)
    for (const double offset : offsets) EXPECT_NEAR(offset, free, 0.5) << (busy ? "busy" : "free");
  ASSERT_NO_FATAL_FAILURE(shoot("home-mobile-420x760.png"));
}

// A month named on its own is in its standalone form, which Russian writes differently from the month of a date
// ("Декабрь", not "Декабря"): the calendar's heading on both layouts and the heat map's month alike.
TEST_F(HomeScreenTest, AMonthStandingAloneIsNamedInItsStandaloneForm) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(1280, 720, "ru"));
  const QDate today = QDate::currentDate();
  const char* const standalone[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  const QString month = QString::fromUtf8(standalone[today.month() - 1]);
  EXPECT_EQ(title(), month);

  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarYearButton"));
  ASSERT_NE(waitFor("statisticsScreen"), nullptr);
  // The heat map opens on the year's first months.
  QQuickItem* january = nullptr;
  ASSERT_TRUE(test::waitUntil([&] {
    january = findWhere([&](QQuickItem* item) {
      return item->objectName() == "monthColumn" && item->property("month").toInt() == 1 &&
             item->property("year").toInt() == today.year();
    });
    return january != nullptr;
  }));
  EXPECT_NE(findWhere([&](QQuickItem* item) {
              return isInside(item, january) && item->property("text").toString() == QString::fromUtf8(standalone[0]);
            }),
            nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("statisticsClose"));
  ASSERT_TRUE(test::waitUntil([&] { return find("statisticsScreen") == nullptr; }));

  window.resize(420, 820);
  ASSERT_NE(waitFor("homeScreenMobile"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* button = find("calendarMonthButton");
    return button && button->property("text").toString() == month + ' ' + QString::number(today.year());
  })) << find("calendarMonthButton")->property("text").toString().toStdString();
}

// The month grid from the keyboard alone: Tab reaches it on today, the arrows walk the days into the next month
// and back (the pager follows and the grid keeps the focus), Enter and Space select the day.
TEST_F(HomeScreenTest, TheKeyboardWalksTheMonthGridAcrossMonthsAndSelectsADay) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(1280, 720));
  const QDate today = QDate::currentDate();
  // The day that shows the focus ring on the page shown, 0 for none.
  const auto ringedDay = [&] {
    QQuickItem* grid = focused();
    if (grid == nullptr || grid->objectName() != "calendarGrid") return 0;
    QQuickItem* cell = findWhere([&](QQuickItem* item) {
      return item->objectName() == "dayCell" && isInside(item, grid) && ringShown(item->parentItem());
    });
    return cell ? cell->property("day").toInt() : 0;
  };
  const auto selected = [&](int day) { return cellOf(day) && cellOf(day)->property("isSelected").toBool(); };
  ASSERT_TRUE(tabTo("calendarGrid"));
  EXPECT_EQ(ringedDay(), today.day()) << "the keyboard starts on today";
  shoot("home-calendar-keyboard-desktop-light.png");

  struct Step {
    Qt::Key key;
    int presses;
    QDate day;
  };
  const QDate later = today.addDays(35);
  const std::vector<Step> steps{{Qt::Key_Down, 5, later},
                                {Qt::Key_Left, 1, later.addDays(-1)},
                                {Qt::Key_Right, 2, later.addDays(1)},
                                {Qt::Key_Up, 5, later.addDays(-34)}};
  for (const Step& step : steps) {
    for (int i = 0; i < step.presses; ++i) press(step.key);
    ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(step.day) && ringedDay() == step.day.day(); }))
        << "after " << step.presses << " x key " << step.key << ": " << title().toStdString() << ", ring on "
        << ringedDay() << ", focus on " << (focused() ? focused()->objectName().toStdString() : "nothing");
  }
  EXPECT_FALSE(selected(today.addDays(1).day())) << "the arrows move the keyboard, not the selection";
  press(Qt::Key_Return);
  EXPECT_TRUE(selected(today.addDays(1).day()));
  press(Qt::Key_Left);
  press(Qt::Key_Space);
  EXPECT_TRUE(selected(today.day()));
  EXPECT_TRUE(test::waitUntil([&] { return tileTitles("homeDayList").contains("Dentist"); }))
      << tileTitles("homeDayList").join(", ").toStdString();
}

// The focus ring follows the keyboard's day onto every page the chevrons bring (its 1st, or today in today's
// month), and a day picked in the heat map is where the keyboard goes on from.
TEST_F(HomeScreenTest, TheFocusRingFollowsThePagesAndTheDayPickedInTheHeatMap) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(1280, 720));
  const QDate today = QDate::currentDate();
  const auto ringedDay = [&] {
    QQuickItem* cell = findWhere([&](QQuickItem* item) {
      return item->objectName() == "dayCell" && sceneRect(find("calendarPager")).contains(sceneRect(item).center()) &&
             ringShown(item->parentItem());
    });
    return cell ? cell->property("day").toInt() : 0;
  };
  ASSERT_TRUE(tabTo("calendarGrid"));
  ASSERT_EQ(ringedDay(), today.day());

  const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarNextButton"));
  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(nextMonth) && ringedDay() == 1; }))
      << title().toStdString() << ", ring on " << ringedDay() << ", focus on "
      << (focused() ? focused()->objectName().toStdString() : "nothing");
  shoot("home-calendar-ring-after-paging-desktop-light.png");
  press(Qt::Key_Right);
  ASSERT_TRUE(test::waitUntil([&] { return ringedDay() == 2; }));
  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarPreviousButton"));
  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(today) && ringedDay() == today.day(); }))
      << "ring on " << ringedDay();

  // January or March of this year: the heat map opens on the current year with its first months in view.
  const QDate picked(today.year(), today.month() == 1 ? 3 : 1, 10);
  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarYearButton"));
  ASSERT_NE(waitFor("statisticsScreen"), nullptr);
  const auto heatMapDay = [&] { return heatMapCell(picked); };
  ASSERT_TRUE(test::waitUntil([&] { return heatMapDay() && sceneRect(find("statisticsScreen")).x() == 0; }));
  ASSERT_NO_FATAL_FAILURE(tap(heatMapDay()));
  ASSERT_TRUE(test::waitUntil([&] { return find("statisticsScreen") == nullptr; }));
  ASSERT_TRUE(test::waitUntil([&] { return title() == monthTitle(picked); }));
  if (!focusIn("calendarGrid")) {
    ASSERT_TRUE(tabTo("calendarGrid"));
  }
  ASSERT_TRUE(test::waitUntil([&] { return ringedDay() == picked.day(); })) << "ring on " << ringedDay();
  press(Qt::Key_Down);
  EXPECT_TRUE(test::waitUntil([&] { return ringedDay() == picked.day() + 7; })) << "on from the picked day";
}

// The day list keeps its cards clear of the voice button floating at the page's lower right, as the list page
// does: no card reaches under it, however far the list is scrolled.
TEST_F(HomeScreenTest, TheDayListsCardsStayClearOfTheVoiceButton) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(1280, 720));
  QQuickItem* voice = waitFor("voiceButton");
  ASSERT_NE(voice, nullptr);
  const QRectF button = sceneRect(voice);
  const std::vector<QQuickItem*> cards = itemsNamed("todoTile", "homeDayList");
  ASSERT_FALSE(cards.empty());
  for (QQuickItem* card : cards)
    EXPECT_LE(sceneRect(card).right(), button.left()) << card->property("title").toString().toStdString();
  QQuickItem* create = find("sliverCreateButton");
  ASSERT_NE(create, nullptr);
  EXPECT_LE(sceneRect(create).right(), button.left());
}

TEST_F(HomeScreenTest, MobileShowsABarForBusyDaysAndSizesTheMonthToItsRows) {
  ASSERT_NO_FATAL_FAILURE(openCalendar(420, 820));
  const QDate today = QDate::currentDate();
  ASSERT_NE(find("homeScreenMobile"), nullptr);
  QQuickItem* area = find("calendarMonthArea");
  ASSERT_NE(area, nullptr);
  const auto heightFor = [](const QDate& month) {
    return (420.0 - 32) / 7 * ((QDate(month.year(), month.month(), 1).dayOfWeek() - 1 + month.daysInMonth() + 6) / 7) +
           20;
  };
  EXPECT_DOUBLE_EQ(area->height(), heightFor(today));
  QQuickItem* cell = cellOf(today.day());
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(findWhere([&](QQuickItem* item) { return item->objectName() == "dayTodoBar" && isInside(item, cell); }),
            nullptr);
  EXPECT_EQ(tileTitles("homeDayList"), (QStringList{"Dentist", "Team sync", "Water the plants"}));
  ASSERT_NO_FATAL_FAILURE(shoot("home-mobile-light.png"));

  const QString title = find("calendarMonthButton")->property("text").toString();
  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarNextButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("calendarMonthButton")->property("text").toString() != title; }));
  settle(400);
  EXPECT_DOUBLE_EQ(area->height(), heightFor(today.addMonths(1)));
  ASSERT_NO_FATAL_FAILURE(setDark(true));
  ASSERT_NO_FATAL_FAILURE(tapNamed("calendarPreviousButton"));
  // The month slides back in 300 ms; the cell is looked for once it has come to rest, not on the page sliding out.
  ASSERT_TRUE(test::waitUntil([&] { return find("calendarMonthButton")->property("text").toString() == title; }));
  settle(400);
  ASSERT_NO_FATAL_FAILURE(shoot("home-mobile-dark.png"));

  // Across the breakpoint the other layout starts afresh: the current month, no selection.
  ASSERT_NO_FATAL_FAILURE(tap(cellOf(otherDay().day())));
  window.resize(1280, 720);
  ASSERT_NE(waitFor("homeScreenDesktop"), nullptr);
  EXPECT_EQ(find("homeScreenMobile"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return find("calendarMonthTitle") && this->title() == monthTitle(today); }));
  ASSERT_TRUE(test::waitUntil([&] { return tileTitles("homeDayList").contains("Dentist"); }));
}

}  // namespace
