#include <gtest/gtest.h>

#include <QQuickItem>
#include <QWheelEvent>

#include "AppMainFixture.h"
#include "TestHelpers.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;

namespace {

QDateTime today(int hour, int minute = 0) {
  return QDateTime(QDate::currentDate(), QTime(hour, minute), Qt::LocalTime);
}

// The task screens driven from the keyboard alone, in the real shell: key and wheel events sent to the window go
// wherever the focus is, as a user's would.
class TodoKeyboardTest : public test::AppMainFixture {
 public:
  // Home with two tasks, then the list page at `width` x `height`.
  void openListPage(int width = 1280, int height = 720) {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [](RootContainer& container) {
      TodoRepository& todos = *container.todoRepository;
      // Times the clock is unlikely to show, so a picker that opens at the clock's time is caught.
      test::await(todos.createTodo({.title = "Water the plants",
                                    .startedAt = today(4, 35),
                                    .completedAt = today(5, 10),
                                    .priority = TodoPriority::medium,
                                    .projectId = 1}));
      test::await(todos.createTodo(
          {.title = "Buy groceries", .startedAt = today(11), .completedAt = today(12), .projectId = 1}));
    }));
    ASSERT_NO_FATAL_FAILURE(tapNamed(width >= 900 ? "rail-todo" : "pill-todo"));
    ASSERT_TRUE(test::waitUntil([&] { return tileTitles().size() == 2; })) << tileTitles().join(", ").toStdString();
  }

  // The list page, the editor of "Water the plants" and, from its start field by the keyboard, the date picker.
  void openStartDatePicker(QQuickItem*& dialog) {
    ASSERT_NO_FATAL_FAILURE(openListPage());
    ASSERT_NO_FATAL_FAILURE(tap(tile("Water the plants")));
    ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Water the plants"; }));
    ASSERT_TRUE(tabTo("todoStartPicker"));
    press(Qt::Key_Return);
    dialog = waitFor("datePickerDialog");
    ASSERT_NE(dialog, nullptr);
  }
  // The first text shown inside `item` (a dropdown row's label).
  [[nodiscard]] static QString textIn(QQuickItem* item) {
    for (QQuickItem* child : item->childItems()) {
      const QString text = child->property("text").toString();
      if (child->isVisible() && !text.isEmpty()) return text;
      if (QString inner = textIn(child); !inner.isEmpty()) return inner;
    }
    return {};
  }
  // The row of the open dropdown list that carries the current-choice mark.
  [[nodiscard]] QQuickItem* markedRow() const {
    QQuickItem* mark = find("dropdownCurrentMark");
    return mark ? mark->parentItem() : nullptr;
  }
  // One notch of the mouse wheel over `item`: away from the user (`up`) or towards them.
  void wheelOver(QQuickItem* item, bool up) {
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
    QCoreApplication::processEvents();
  }
};

TEST_F(TodoKeyboardTest, TabWalksEveryEditorFieldAndTheDropdownsOpenAndPickFromTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NO_FATAL_FAILURE(tapNamed("addTodoButton"));
  ASSERT_NE(waitFor("todoCreateScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return focusIn("todoTitleField"); }));

  // Once round the form: every field in reading order, and never the page behind the modal.
  const QStringList fields{"todoDescriptionField", "todoStartPicker",    "todoEndPicker",    "todoReminderSelector",
                           "todoPrioritySelector", "todoStatusSelector", "todoUrgentSwitch", "todoTitleField"};
  QStringList reached;
  for (int i = 0; i < 30 && reached.size() < fields.size(); ++i) {
    press(Qt::Key_Tab);
    ASSERT_TRUE(isInside(focused(), "modalPanel")) << "Tab left the editor at press " << i + 1;
    for (const QString& field : fields)
      if (focusIn(field) && !reached.contains(field)) reached << field;
  }
  EXPECT_EQ(reached, fields);

  // The priority list opens on Enter with its current choice (Low) marked and focused; Down and Enter pick Medium.
  ASSERT_TRUE(tabTo("todoPrioritySelector", false));
  EXPECT_TRUE(find("todoPrioritySelector")->findChild<QQuickItem*>("focusRing")->isVisible());
  shoot("todo-editor-priority-focused-desktop-light.png");
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return markedRow() != nullptr; }));
  EXPECT_EQ(textIn(markedRow()), "Low");
  EXPECT_EQ(focused(), markedRow());
  shoot("todo-editor-priority-list-desktop-light.png");
  press(Qt::Key_Down);
  EXPECT_EQ(textIn(focused()), "Medium");
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return !find("todoPrioritySelector")->property("open").toBool(); }));
  EXPECT_TRUE(focusIn("todoPrioritySelector")) << "the keyboard goes back to the field";

  // Space opens the status list; Escape closes the list first, then the editor.
  ASSERT_TRUE(tabTo("todoStatusSelector"));
  press(Qt::Key_Space);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoStatusSelector")->property("open").toBool(); }));
  EXPECT_EQ(textIn(markedRow()), "None");
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return !find("todoStatusSelector")->property("open").toBool(); }));
  ASSERT_TRUE(focusIn("todoStatusSelector"));
  // The priority list now marks the pick.
  ASSERT_TRUE(tabTo("todoPrioritySelector", false));
  press(Qt::Key_Space);
  ASSERT_TRUE(test::waitUntil([&] { return markedRow() != nullptr; }));
  EXPECT_EQ(textIn(markedRow()), "Medium");
  press(Qt::Key_Escape);
  // Opened by a tap, the list draws no focus ring until an arrow key brings the keyboard to the current choice.
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoPrioritySelector"));
  ASSERT_TRUE(test::waitUntil([&] { return markedRow() != nullptr; }));
  EXPECT_NE(focused()->objectName(), "dropdownRow");
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), markedRow());
  press(Qt::Key_Escape);
  press(Qt::Key_Escape);
  EXPECT_TRUE(test::waitUntil([&] { return find("todoCreateScreen") == nullptr; }));
}

TEST_F(TodoKeyboardTest, DateAndTimePickersOpenAtTheFieldsValueAndTheWheelsFollowKeysAndTheWheel) {
  QQuickItem* dateDialog = nullptr;
  ASSERT_NO_FATAL_FAILURE(openStartDatePicker(dateDialog));
  EXPECT_EQ(dateDialog->property("selected").toDate(), QDate::currentDate());
  // The arrows move the chosen day by a day and a week.
  ASSERT_TRUE(tabTo("datePickerDays"));
  press(Qt::Key_Down);
  press(Qt::Key_Right);
  EXPECT_EQ(dateDialog->property("selected").toDate(), QDate::currentDate().addDays(8));
  press(Qt::Key_Up);
  press(Qt::Key_Left);
  EXPECT_EQ(dateDialog->property("selected").toDate(), QDate::currentDate());
  // Tab stays in the date picker and reaches its OK.
  ASSERT_TRUE(tabTo("datePickerOk"));
  EXPECT_TRUE(isInside(focused(), "datePickerDialog"));
  press(Qt::Key_Return);

  QQuickItem* hours = waitFor("hourWheel");
  ASSERT_NE(hours, nullptr);
  QQuickItem* minutes = find("minuteWheel");
  EXPECT_EQ(hours->property("currentIndex").toInt(), 4) << "the value's hour, not the clock's";
  EXPECT_EQ(minutes->property("currentIndex").toInt(), 35);
  ASSERT_TRUE(tabTo("hourWheel"));
  EXPECT_TRUE(hours->findChild<QQuickItem*>("focusRing")->isVisible());
  shoot("todo-time-picker-focused-desktop-light.png");
  // Rows of keys, wheel notches and the value they leave, in order.
  struct Step {
    QQuickItem* wheel;
    std::function<void()> act;
    int index;
  };
  const std::vector<Step> steps{
      {hours, [&] { press(Qt::Key_Down); }, 5},     {hours, [&] { press(Qt::Key_Up); }, 4},
      {hours, [&] { press(Qt::Key_Up); }, 3},       {hours, [&] { wheelOver(hours, false); }, 4},
      {hours, [&] { wheelOver(hours, false); }, 5}, {minutes, [&] { wheelOver(minutes, true); }, 34},
      {hours, [&] { press(Qt::Key_Up); }, 4},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].act();
    EXPECT_EQ(steps[i].wheel->property("currentIndex").toInt(), steps[i].index) << "step " << i;
  }
  // From 00, Up wraps to 23.
  ASSERT_TRUE(tabTo("minuteWheel"));
  for (int i = 0; i < 34; ++i) press(Qt::Key_Up);
  EXPECT_EQ(minutes->property("currentIndex").toInt(), 0);
  press(Qt::Key_Up);
  EXPECT_EQ(minutes->property("currentIndex").toInt(), 59);
  press(Qt::Key_Down);
  ASSERT_TRUE(tabTo("timePickerOk"));
  press(Qt::Key_Space);
  ASSERT_TRUE(test::waitUntil([&] { return find("hourWheel") == nullptr; }));
  EXPECT_EQ(fieldText("todoStartPicker"), "Today at 04:00");
  EXPECT_TRUE(focusIn("todoStartPicker")) << "the keyboard is back on the field";

  // Space opens the end field's picker at its own value; cancelling leaves it.
  ASSERT_TRUE(tabTo("todoEndPicker"));
  press(Qt::Key_Space);
  ASSERT_NE(waitFor("datePickerDialog"), nullptr);
  ASSERT_TRUE(tabTo("datePickerOk"));
  press(Qt::Key_Return);
  ASSERT_NE(waitFor("hourWheel"), nullptr);
  EXPECT_EQ(find("hourWheel")->property("currentIndex").toInt(), 5);
  EXPECT_EQ(find("minuteWheel")->property("currentIndex").toInt(), 10);
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("hourWheel") == nullptr; }));
  EXPECT_EQ(fieldText("todoEndPicker"), "Today at 05:10");
}

// The date picker opens with the keyboard on the field's day, lays its weeks out as the calendar does (Monday
// first), and Enter on a day confirms it.
TEST_F(TodoKeyboardTest, TheDatePickerOpensOnItsDayInMondayFirstWeeksAndEnterConfirmsIt) {
  QQuickItem* dialog = nullptr;
  ASSERT_NO_FATAL_FAILURE(openStartDatePicker(dialog));
  const QDate today = QDate::currentDate();
  // The day cell that shows the focus ring.
  const auto ringed = [&] {
    return findWhere([](QQuickItem* item) { return item->objectName() == "datePickerDay" && ringShown(item); });
  };
  ASSERT_TRUE(test::waitUntil([&] { return focusIn("datePickerDays"); })) << "no Tab needed to reach the days";
  ASSERT_NE(ringed(), nullptr);
  EXPECT_EQ(ringed()->property("day").toInt(), today.day());
  shoot("todo-date-picker-keyboard-desktop-light.png");

  QQuickItem* weekdays = find("datePickerWeekdays");
  ASSERT_NE(weekdays, nullptr);
  EXPECT_EQ(textIn(weekdays), "Mon");
  QQuickItem* first = findWhere(
      [](QQuickItem* item) { return item->objectName() == "datePickerDay" && item->property("day").toInt() == 1; });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::lround(first->x() / first->width()), QDate(today.year(), today.month(), 1).dayOfWeek() - 1)
      << "the 1st stands under its weekday, Monday first";

  press(Qt::Key_Right);
  ASSERT_EQ(dialog->property("selected").toDate(), today.addDays(1));
  press(Qt::Key_Return);
  ASSERT_NE(waitFor("hourWheel"), nullptr);
  ASSERT_TRUE(tabTo("timePickerOk"));
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return find("hourWheel") == nullptr; }));
  EXPECT_EQ(fieldText("todoStartPicker"), "Tomorrow at 04:35");
}

// The time picker that follows the date picker opens with the keyboard on the hour, as the date picker opens on
// its day: Up and Down turn the wheel, Left and Right go between hour and minute, Enter confirms.
TEST_F(TodoKeyboardTest, TheTimePickerOpensOnTheHourAndEnterConfirmsIt) {
  QQuickItem* dialog = nullptr;
  ASSERT_NO_FATAL_FAILURE(openStartDatePicker(dialog));
  ASSERT_TRUE(test::waitUntil([&] { return focusIn("datePickerDays"); }));
  press(Qt::Key_Return);
  QQuickItem* hours = waitFor("hourWheel");
  ASSERT_NE(hours, nullptr);
  QQuickItem* minutes = find("minuteWheel");
  ASSERT_TRUE(test::waitUntil([&] { return focusIn("hourWheel"); }))
      << "focus on " << (focused() ? focused()->objectName().toStdString() : "nothing");
  EXPECT_TRUE(hours->findChild<QQuickItem*>("focusRing")->isVisible());
  shoot("todo-time-picker-opened-desktop-light.png");
  const struct {
    Qt::Key key;
    const char* wheel;
    int hour, minute;
  } steps[] = {{Qt::Key_Down, "hourWheel", 5, 35}, {Qt::Key_Right, "minuteWheel", 5, 35},
               {Qt::Key_Up, "minuteWheel", 5, 34}, {Qt::Key_Right, "minuteWheel", 5, 34},
               {Qt::Key_Left, "hourWheel", 5, 34}, {Qt::Key_Down, "hourWheel", 6, 34}};
  for (const auto& step : steps) {
    press(step.key);
    EXPECT_TRUE(focusIn(step.wheel)) << "after key " << step.key;
    EXPECT_EQ(hours->property("currentIndex").toInt(), step.hour) << "after key " << step.key;
    EXPECT_EQ(minutes->property("currentIndex").toInt(), step.minute) << "after key " << step.key;
  }
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return find("hourWheel") == nullptr; }));
  EXPECT_EQ(fieldText("todoStartPicker"), "Today at 06:34");
  EXPECT_TRUE(focusIn("todoStartPicker")) << "the keyboard is back on the field";
}

// Tab walks the cards of a long list: each one it reaches is scrolled into view before Enter could open it.
TEST_F(TodoKeyboardTest, TabScrollsEachCardItReachesIntoView) {
  window.resize(1280, 520);
  ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == 1280; }));
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [](RootContainer& container) {
    std::vector<CreateTodoParams> tasks;
    for (int i = 0; i < 14; ++i)
      tasks.push_back({.title = QStringLiteral("Errand %1").arg(i + 1),
                       .startedAt = today(6 + i),
                       .completedAt = today(6 + i, 30),
                       .projectId = 1});
    test::await(container.todoRepository->createTodos(tasks));
  }));
  ASSERT_NO_FATAL_FAILURE(tapNamed("rail-todo"));
  ASSERT_TRUE(test::waitUntil([&] { return tile("Errand 1") != nullptr; }));
  settle(600);
  QQuickItem* list = find("todoListSliver");
  ASSERT_NE(list, nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSearchField"));
  QStringList reached;
  for (int i = 0; i < 60 && reached.size() < 14; ++i) {
    press(Qt::Key_Tab);
    QQuickItem* card = focused();
    if (card == nullptr || card->objectName() != "todoTile") continue;
    const QString title = card->property("title").toString();
    if (reached.contains(title)) break;
    reached << title;
    EXPECT_TRUE(sceneRect(list).contains(sceneRect(card)))
        << title.toStdString() << " at " << sceneRect(card).y() << ".." << sceneRect(card).bottom()
        << ", the list shows " << sceneRect(list).y() << ".." << sceneRect(list).bottom();
  }
  EXPECT_EQ(reached.size(), 14) << reached.join(", ").toStdString();
  press(Qt::Key_Return);
  EXPECT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == reached.last(); }));
}

TEST_F(TodoKeyboardTest, TabStaysInsideAnOpenModalAndEscapeStillClosesIt) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NO_FATAL_FAILURE(tapNamed("filterButton"));
  ASSERT_NE(waitFor("todoFilterModal"), nullptr);
  for (const Qt::KeyboardModifier direction : {Qt::NoModifier, Qt::ShiftModifier}) {
    for (int i = 0; i < 15; ++i) {
      press(Qt::Key_Tab, direction);
      ASSERT_TRUE(isInside(focused(), "todoFilterModal")) << "press " << i + 1 << " walked out of the sheet";
    }
  }
  // The chips take the focus too: Space selects one, Backspace clears it again.
  ASSERT_TRUE(tabTo("priorityChip_high"));
  EXPECT_TRUE(find("priorityChip_high")->findChild<QQuickItem*>("focusRing")->isVisible());
  press(Qt::Key_Space);
  EXPECT_TRUE(find("priorityChip_high")->property("selected").toBool());
  EXPECT_TRUE(find("resetFiltersButton")->property("actionable").toBool());
  press(Qt::Key_Backspace);
  EXPECT_FALSE(find("priorityChip_high")->property("selected").toBool());
  press(Qt::Key_Escape);
  EXPECT_TRUE(test::waitUntil([&] { return find("todoFilterModal") == nullptr; }));
}

TEST_F(TodoKeyboardTest, ACardTakesTheFocusOpensWithEnterAndItsMenuWithTheMenuKey) {
  ASSERT_NO_FATAL_FAILURE(openListPage());
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSearchField"));
  ASSERT_TRUE(tabTo("todoTile"));
  QQuickItem* card = focused();
  ASSERT_EQ(card->objectName(), "todoTile");
  EXPECT_TRUE(card->findChild<QQuickItem*>("focusRing")->isVisible());
  shoot("todo-tile-focused-desktop-light.png");

  // Enter opens the card's editor; closing it gives the keyboard back to the card.
  press(Qt::Key_Return);
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  EXPECT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == card->property("title").toString(); }));
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
  ASSERT_TRUE(test::waitUntil([&] { return focused() == card; }));

  // The menu key opens the menu, Escape closes it and leaves the keyboard on the card.
  press(Qt::Key_Menu);
  ASSERT_NE(waitFor("previewMenuRow"), nullptr);
  shoot("todo-tile-menu-keyboard-desktop-light.png");
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("previewMenuRow") == nullptr; }));
  EXPECT_EQ(focused(), card);
  // Shift+F10 opens it too; Down reaches Edit, Enter runs it.
  press(Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_NE(waitFor("previewMenuRow"), nullptr);
  press(Qt::Key_Down);
  EXPECT_EQ(textIn(focused()), "Edit");
  EXPECT_TRUE(focused()->findChild<QQuickItem*>("focusRing")->isVisible());
  press(Qt::Key_Return);
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  EXPECT_EQ(find("previewMenuRow"), nullptr);

  // The editor's own menu opens on Enter and Escape closes it, back to its button; the next Escape the editor.
  ASSERT_TRUE(tabTo("todoMenuButton"));
  press(Qt::Key_Return);
  ASSERT_NE(waitFor("contextMenuRow"), nullptr);
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("contextMenuRow") == nullptr; }));
  EXPECT_TRUE(focusIn("todoMenuButton"));
  press(Qt::Key_Escape);
  EXPECT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));
}

TEST_F(TodoKeyboardTest, TheDatePickersButtonsShowWholeInANarrowWindow) {
  ASSERT_NO_FATAL_FAILURE(openListPage(420, 760));
  ASSERT_NO_FATAL_FAILURE(tap(tile("Buy groceries")));
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoStartPicker"));
  ASSERT_NE(waitFor("datePickerDialog"), nullptr);
  settle(500);
  shoot("todo-date-picker-mobile-light.png");
  const QRectF shown = sceneRect(find("modalScroller")).intersected(QRectF(0, 0, 420, 760));
  for (const QString name : {"datePickerCancel", "datePickerOk"}) {
    QQuickItem* button = find(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    EXPECT_TRUE(shown.contains(sceneRect(button)))
        << name.toStdString() << " at y " << sceneRect(button).y() << ".." << sceneRect(button).bottom()
        << ", visible part of the sheet ends at " << shown.bottom();
  }
  ASSERT_NO_FATAL_FAILURE(tapNamed("datePickerOk"));
  EXPECT_NE(waitFor("hourWheel"), nullptr);
}

}  // namespace
