#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <utility>

#include "AppMainFixture.h"
#include "McpAgent.h"
#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "features/todo/data/TodoRepository.h"
#include "features/todo/data/UpdateTodoParams.h"

using namespace vellora;

namespace {

QDateTime today(int hour) { return QDateTime(QDate::currentDate(), QTime(hour, 0), Qt::LocalTime); }

// The kanban page in the real shell, over the real database: Home's statuses are Pending (1), In Progress (2)
// and Completed (3); Work's come after.
class KanbanScreenTest : public test::AppMainFixture {
 public:
  // Home (active) with its tasks and Work with one, then the kanban page at `width` x `height`.
  void openBoard(int width = 1280, int height = 720, bool withTasks = true, const QByteArray& morePreferences = {}) {
    window.resize(width, height);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell(
        {"Home", "Work"}, "en",
        [withTasks](RootContainer& container) {
          if (!withTasks) return;
          TodoRepository& todos = *container.todoRepository;
          const auto add = [&](const char* title, std::optional<std::int64_t> status, TodoPriority priority,
                               bool urgent, std::int64_t project, const char* description = nullptr) {
            return test::await(todos.createTodo({.title = title,
                                                 .description = description ? QString(description) : QString(),
                                                 .startedAt = today(9),
                                                 .completedAt = today(10),
                                                 .priority = priority,
                                                 .isUrgent = urgent,
                                                 .statusId = status,
                                                 .projectId = project}))
                .id;
          };
          const std::int64_t report = add("Write the quarterly report", 1, TodoPriority::high, true, 1,
                                          "Numbers from every team, due on Friday");
          const std::int64_t plumber = add("Call the plumber", 1, TodoPriority::medium, false, 1);
          add("Buy groceries", std::nullopt, TodoPriority::low, false, 1);
          const std::int64_t trip = add("Plan the trip", 2, TodoPriority::medium, false, 1, "Trains and a hotel");
          add("Prepare the board meeting", 4, TodoPriority::high, false, 2);
          test::await(todos.moveTodos(1, {report, plumber}));
          test::await(todos.moveTodos(2, {trip}));
        },
        morePreferences));
    ASSERT_NO_FATAL_FAILURE(openShellPage("kanban"));
    ASSERT_NE(waitFor("todoKanbanScreen"), nullptr);
    if (withTasks) {
      ASSERT_TRUE(test::waitUntil([&] { return cardTitles("Pending").size() == 2; })) << shown();
      ASSERT_NO_FATAL_FAILURE(settleBoard());
    }
  }

  // Waits until the cards stand where a user sees them: their entrances are over (a card is fully opaque only
  // then) and two frames in a row draw them in the same places (the columns are laid out and the cards measured).
  // Places read before that, right after the page opened or a card moved, are not where the pointer should go.
  void settleBoard() {
    QList<QRectF> before;
    ASSERT_TRUE(test::waitUntil([&] {
      const std::vector<QQuickItem*> cards = itemsNamed("kanbanCard");
      if (!std::all_of(cards.begin(), cards.end(), [](QQuickItem* item) { return item->opacity() == 1.0; }))
        return false;
      QSignalSpy framed(&window, &QQuickWindow::frameSwapped);
      window.update();
      if (!framed.wait(1000)) return false;
      QList<QRectF> places;
      for (QQuickItem* item : itemsNamed("kanbanCard")) places << sceneRect(item);
      return std::exchange(before, places) == places;
    })) << "the board does not come to rest";
  }

  // Home with `count` tasks "Task 1", "Task 2", ... in Pending, in that order, and "Plan the trip" alone in In
  // Progress, stored in one write; then the kanban page.
  void openLongBoard(int count) {
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [count](RootContainer& container) {
      test::await(container.database->transaction([count](DbSession& db) {
        for (int i = 0; i < count; ++i) {
          CreateTodoParams task{.title = QStringLiteral("Task %1").arg(i + 1),
                                .startedAt = today(9),
                                .completedAt = today(10),
                                .statusId = 1,
                                .projectId = 1};
          if (i % 3 == 0) task.description = QStringLiteral("Bring the receipts and the signed form");
          auto row = task.toCompanion();
          row.position = std::int64_t(i);
          db.insert(Todos{}, row);
        }
      }));
      test::await(container.todoRepository->createTodo(
          {.title = "Plan the trip", .startedAt = today(9), .completedAt = today(10), .statusId = 2, .projectId = 1}));
    }));
    ASSERT_NO_FATAL_FAILURE(openShellPage("kanban"));
    ASSERT_TRUE(test::waitUntil([&] { return card("Task 1") != nullptr && card("Plan the trip") != nullptr; }));
    settle(600);
  }
  [[nodiscard]] QQuickItem* page() const { return find("kanbanPage"); }
  // Whether the item shows whole on the page, below the title bar and above the floating chrome.
  [[nodiscard]] bool onScreen(QQuickItem* item) const {
    const QRectF rect = sceneRect(item);
    return rect.top() >= 0 && rect.bottom() <= window.height();
  }

  [[nodiscard]] QQuickItem* column(const QString& title) const {
    return findWhere([&](QQuickItem* item) {
      return item->objectName() == "kanbanColumn" && item->property("title").toString() == title;
    });
  }
  [[nodiscard]] std::vector<QQuickItem*> cardsIn(const QString& columnTitle) const {
    std::vector<QQuickItem*> cards;
    QQuickItem* box = column(columnTitle);
    if (!box) return cards;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (!item->isVisible()) return;
      if (item->objectName() == "kanbanCard") cards.push_back(item);
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(box);
    std::stable_sort(cards.begin(), cards.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    return cards;
  }
  [[nodiscard]] QStringList cardTitles(const QString& columnTitle) const {
    QStringList titles;
    for (QQuickItem* card : cardsIn(columnTitle)) titles << card->property("title").toString();
    return titles;
  }
  [[nodiscard]] QQuickItem* card(const QString& title) const {
    return findWhere([&](QQuickItem* item) {
      return item->objectName() == "kanbanCard" && item->property("title").toString() == title;
    });
  }
  // Every column as "Title: card, card".
  [[nodiscard]] std::string shown() const {
    QStringList columns;
    for (QQuickItem* item : itemsNamed("kanbanColumn"))
      columns << item->property("title").toString() + ": " + cardTitles(item->property("title").toString()).join(", ");
    return columns.join(" | ").toStdString();
  }
  [[nodiscard]] static QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }
  // Home's stored tasks as "title: status/position", in id order.
  [[nodiscard]] QStringList stored() const {
    QStringList rows;
    for (const Todo& todo : test::await(app->started().container->todoRepository->getAllTodos({.projectId = 1})))
      rows << QString("%1: %2/%3")
                  .arg(todo.title, todo.statusId ? QString::number(*todo.statusId) : "none")
                  .arg(todo.position);
    return rows;
  }
  // Holds the card until it lifts, carries it to `to` in steps and, unless `release` is off, lets go there.
  void carry(QQuickItem* item, QPoint to, bool release = true) {
    ASSERT_NE(item, nullptr);
    // Once its entrance is over: the card rises into its place.
    ASSERT_NO_FATAL_FAILURE(settleBoard());
    const QPoint from = centreOf(item);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::qWait(400);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
      QTest::mouseMove(&window, from + (to - from) * i / steps);
      QTest::qWait(20);
    }
    if (release) {
      QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
      QCoreApplication::processEvents();
    }
  }
  [[nodiscard]] QObject* drag() const { return find("todoKanbanScreen")->property("drag").value<QObject*>(); }
  // Holds the card until it lifts, carries it through `stops` (resting at each) and lets go at the last.
  void carryThrough(QQuickItem* item, const std::vector<QPoint>& stops) {
    ASSERT_NE(item, nullptr);
    ASSERT_NO_FATAL_FAILURE(settleBoard());
    QPoint at = centreOf(item);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(400);
    for (const QPoint& stop : stops) {
      for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(&window, at + (stop - at) * i / 4);
        QTest::qWait(20);
      }
      at = stop;
      QTest::qWait(100);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
  }
  // The add button at the foot of the column titled `title`.
  [[nodiscard]] QQuickItem* addButtonOf(const QString& title) const {
    QQuickItem* box = column(title);
    return findWhere([&](QQuickItem* item) {
      return item->objectName() == "kanbanAddTaskButton" && isInside(item, "kanbanColumn") &&
             std::abs(item->mapToScene({0, 0}).x() - box->mapToScene({0, 0}).x()) < 20;
    });
  }
  // Whether a tooltip shows anywhere on the window.
  [[nodiscard]] bool tooltipShown() const { return find("tooltipBubble") != nullptr; }
};

TEST_F(KanbanScreenTest, ShowsTheActiveProjectsTasksInOneColumnPerStatus) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  // Side by side: read them left to right.
  std::vector<QQuickItem*> columns = itemsNamed("kanbanColumn");
  std::sort(columns.begin(), columns.end(), [](QQuickItem* a, QQuickItem* b) {
    return a->mapToScene({0, 0}).x() < b->mapToScene({0, 0}).x();
  });
  QStringList titles;
  for (QQuickItem* item : columns) titles << item->property("title").toString();
  EXPECT_EQ(titles, (QStringList{"No Status", "Pending", "In Progress", "Completed"}));
  EXPECT_EQ(cardTitles("No Status"), QStringList{"Buy groceries"});
  EXPECT_EQ(cardTitles("Pending"), (QStringList{"Write the quarterly report", "Call the plumber"}));
  EXPECT_EQ(cardTitles("In Progress"), QStringList{"Plan the trip"});
  EXPECT_EQ(cardTitles("Completed"), QStringList{});
  EXPECT_NE(findWhere([&](QQuickItem* item) {
              return item->objectName() == "kanbanNoTasks" && isInside(item, "kanbanColumn");
            }),
            nullptr)
      << "the empty column says so";
  EXPECT_EQ(card("Prepare the board meeting"), nullptr) << "Work's task is not on Home's board";
  shoot("kanban-loaded-desktop-light.png");

  // An agent's task joins at once in its status's column; one for another project does not.
  TodoRepository& todos = *app->started().container->todoRepository;
  test::await(todos.createTodo(
      {.title = "Agent's task for Work", .startedAt = today(8), .completedAt = today(9), .projectId = 2}));
  test::await(todos.createTodo({.title = "Agent's task for Home",
                                .startedAt = today(8),
                                .completedAt = today(9),
                                .statusId = 3,
                                .projectId = 1}));
  ASSERT_TRUE(test::waitUntil([&] { return cardTitles("Completed") == QStringList{"Agent's task for Home"}; }))
      << shown();
  EXPECT_EQ(card("Agent's task for Work"), nullptr);

  setDark(true);
  shoot("kanban-loaded-desktop-dark.png");
}

TEST_F(KanbanScreenTest, DraggingACardOntoAnotherColumnStoresItsStatusAndTheColumnsPositions) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  QQuickItem* report = card("Write the quarterly report");
  QQuickItem* trip = card("Plan the trip");
  // Released where it was carried to: the placeholder that opened there pushed "Plan the trip" down meanwhile.
  const QPoint onTrip = centreOf(trip);
  ASSERT_NO_FATAL_FAILURE(carry(report, onTrip, false));
  EXPECT_TRUE(drag()->property("active").toBool());
  EXPECT_NE(find("kanbanCarriedCard"), nullptr);
  EXPECT_NE(find("kanbanCardPlaceholder"), nullptr) << "the landing spot shows above the card";
  EXPECT_NE(drag()->property("tilt").toDouble(), 0.0) << "the carried card leans with the movement";
  shoot("kanban-dragging-desktop-light.png");
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, onTrip);

  ASSERT_TRUE(test::waitUntil([&] {
    return cardTitles("In Progress") == QStringList{"Write the quarterly report", "Plan the trip"};
  })) << shown();
  EXPECT_EQ(cardTitles("Pending"), QStringList{"Call the plumber"});
  EXPECT_EQ(stored(), (QStringList{"Write the quarterly report: 2/0", "Call the plumber: 1/1", "Buy groceries: none/0",
                                   "Plan the trip: 2/1"}))
      << "the source column keeps its positions";
  EXPECT_EQ(find("kanbanCarriedCard"), nullptr);
  EXPECT_EQ(find("todoUpdateScreen"), nullptr) << "a drag is no tap";

  // Onto the free part of "No Status": the task loses its status and goes last.
  ASSERT_NO_FATAL_FAILURE(settleBoard());
  QQuickItem* free = findWhere([&](QQuickItem* item) {
    return item->objectName() == "kanbanAddTaskButton" && isInside(item, "kanbanColumn") &&
           item->mapToScene({0, 0}).x() < column("Pending")->mapToScene({0, 0}).x();
  });
  ASSERT_NE(free, nullptr);
  ASSERT_NO_FATAL_FAILURE(carry(card("Call the plumber"), centreOf(free)));
  ASSERT_TRUE(test::waitUntil([&] {
    return cardTitles("No Status") == QStringList{"Buy groceries", "Call the plumber"};
  })) << shown();
  EXPECT_TRUE(stored().contains("Call the plumber: none/1"));
  EXPECT_EQ(cardTitles("Pending"), QStringList{});
}

// A release just below a column's last card lands after it, whether or not the pointer passed over that card
// (whose placeholder opens above it and pushes it down) on the way.
TEST_F(KanbanScreenTest, AReleaseBelowTheLastCardPutsTheCardLastWhateverThePath) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  struct Case {
    const char* name;
    bool overTheLastCard;
    int below;  // px below the last card's bottom
  };
  const Case cases[] = {
      {"straight, in the space under it", false, 4},     {"straight, over the add button", false, 14},
      {"over it first, in the space under it", true, 4}, {"over it first, over the add button", true, 14},
      {"over it first, further down", true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(settleBoard());
    QQuickItem* last = card("Call the plumber");
    ASSERT_NE(last, nullptr);
    const QRectF lastRect = sceneRect(last);
    const QPoint below(int(lastRect.center().x()), int(lastRect.bottom()) + c.below);
    std::vector<QPoint> stops;
    if (c.overTheLastCard) stops.push_back(centreOf(last));
    stops.push_back(below);
    ASSERT_NO_FATAL_FAILURE(carryThrough(card("Plan the trip"), stops));
    ASSERT_TRUE(test::waitUntil([&] {
      return cardTitles("Pending") == QStringList{"Write the quarterly report", "Call the plumber", "Plan the trip"};
    })) << shown();
    // Back to its column, for the next case.
    ASSERT_NO_FATAL_FAILURE(carry(card("Plan the trip"), centreOf(addButtonOf("In Progress"))));
    ASSERT_TRUE(test::waitUntil([&] { return cardTitles("In Progress") == QStringList{"Plan the trip"}; })) << shown();
  }
}

// The card's tooltip of its keys goes once the card is lifted, and neither the long press nor the cards it is
// carried over bring one back.
TEST_F(KanbanScreenTest, TheKeysTooltipGoesWhenTheDragStarts) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  settle(600);
  QQuickItem* report = card("Write the quarterly report");
  QTest::mouseMove(&window, centreOf(report));
  ASSERT_TRUE(test::waitUntil([&] { return tooltipShown(); })) << "the resting pointer shows the keys";
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centreOf(report));
  QTest::qWait(400);
  ASSERT_TRUE(drag()->property("active").toBool());
  EXPECT_FALSE(tooltipShown());
  // Past the long press's time, resting over another card.
  const QPoint over = centreOf(card("Call the plumber"));
  for (int i = 1; i <= 4; ++i) {
    QTest::mouseMove(&window, centreOf(report) + (over - centreOf(report)) * i / 4);
    QTest::qWait(20);
  }
  QTest::qWait(900);
  EXPECT_FALSE(tooltipShown());
  shoot("kanban-dragging-no-tooltip-desktop-light.png");
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, over);
  QTest::qWait(300);
  EXPECT_FALSE(tooltipShown());
}

TEST_F(KanbanScreenTest, ADragCancelledByEscapeOrReleasedOverNothingStoresNothing) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  const QStringList before = stored();
  ASSERT_NO_FATAL_FAILURE(carry(card("Call the plumber"), centreOf(card("Plan the trip")), false));
  ASSERT_TRUE(drag()->property("active").toBool());
  press(Qt::Key_Escape);
  EXPECT_FALSE(drag()->property("active").toBool());
  EXPECT_EQ(find("kanbanCardPlaceholder"), nullptr);
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, centreOf(card("Plan the trip")));
  settle();
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(find("kanbanCarriedCard"), nullptr) << "the carried copy is gone";
  EXPECT_EQ(cardTitles("Pending"), (QStringList{"Write the quarterly report", "Call the plumber"}));

  // Released between the columns' foot and the window's bottom: over no target.
  ASSERT_NO_FATAL_FAILURE(carry(card("Call the plumber"), QPoint(700, 600)));
  settle();
  EXPECT_EQ(stored(), before);
  EXPECT_FALSE(drag()->property("active").toBool());
}

TEST_F(KanbanScreenTest, AFocusedCardMovesBetweenColumnsAndWithinOneFromTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  card("Call the plumber")->forceActiveFocus();
  press(Qt::Key_Up, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] {
    return cardTitles("Pending") == QStringList{"Call the plumber", "Write the quarterly report"};
  })) << shown();
  ASSERT_TRUE(test::waitUntil([&] { return card("Call the plumber")->hasActiveFocus(); })) << "the focus follows";
  press(Qt::Key_Right, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return cardTitles("In Progress").contains("Call the plumber"); })) << shown();
  EXPECT_EQ(cardTitles("In Progress"), (QStringList{"Call the plumber", "Plan the trip"}));
  ASSERT_TRUE(test::waitUntil([&] { return card("Call the plumber")->hasActiveFocus(); }));
  EXPECT_TRUE(stored().contains("Call the plumber: 2/0"));
  // Enter opens it.
  press(Qt::Key_Return);
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Call the plumber"; }));
}

// The keyboard moves are told where the keyboard is: a card that Tab reaches says which keys move it, and the
// note goes when the focus moves on.
TEST_F(KanbanScreenTest, ACardThatTabReachesSaysWhichKeysMoveIt) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  settle(600);
  const auto bubbleText = [&] {
    QQuickItem* bubble = find("tooltipBubble");
    for (QQuickItem* child : bubble ? bubble->childItems() : QList<QQuickItem*>())
      if (const QString text = child->property("text").toString(); !text.isEmpty()) return text;
    return QString();
  };
  ASSERT_TRUE(tabTo("kanbanCard"));
  ASSERT_TRUE(test::waitUntil([&] { return !bubbleText().isEmpty(); })) << "no tooltip on the focused card";
  EXPECT_EQ(bubbleText(), "Ctrl+←/→ moves the card to another column, Ctrl+↑/↓ within its column");
  shoot("kanban-card-keys-tooltip-desktop-light.png");
  press(Qt::Key_Tab);
  EXPECT_TRUE(test::waitUntil([&] { return bubbleText().isEmpty(); }));
}

TEST_F(KanbanScreenTest, TapsOpenTheEditorAndAColumnsAddButtonPresetsItsStatus) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  ASSERT_NO_FATAL_FAILURE(tap(card("Plan the trip")));
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Plan the trip"; }));
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));

  const auto statusShown = [&](const QString& text) {
    return test::waitUntil([&] {
      return findWhere([&](QQuickItem* item) {
               return item->property("text").toString() == text && isInside(item, "todoStatusSelector");
             }) != nullptr;
    });
  };
  QQuickItem* add = findWhere([&](QQuickItem* item) {
    return item->objectName() == "kanbanAddTaskButton" && isInside(item, "kanbanColumn") &&
           std::abs(item->mapToScene({0, 0}).x() - column("In Progress")->mapToScene({0, 0}).x()) < 20;
  });
  ASSERT_NO_FATAL_FAILURE(tap(add));
  ASSERT_NE(waitFor("todoCreateScreen"), nullptr);
  EXPECT_TRUE(statusShown("In Progress"));
  ASSERT_NO_FATAL_FAILURE(retype("todoTitleField", "Book the tickets"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("todoSaveButton"));
  ASSERT_TRUE(test::waitUntil([&] { return cardTitles("In Progress").contains("Book the tickets"); })) << shown();

  ASSERT_NO_FATAL_FAILURE(tapNamed("kanbanAddButton"));
  ASSERT_NE(waitFor("todoCreateScreen"), nullptr);
  EXPECT_TRUE(statusShown("None")) << "the header's add button presets no status";
}

TEST_F(KanbanScreenTest, EmptyAndMobileForms) {
  ASSERT_NO_FATAL_FAILURE(openBoard(1280, 720, false));
  ASSERT_TRUE(test::waitUntil([&] { return itemsNamed("kanbanColumn").size() == 4; }));
  EXPECT_EQ(itemsNamed("kanbanNoTasks").size(), 4u);
  shoot("kanban-empty-desktop-light.png");
  setDark(true);
  shoot("kanban-empty-desktop-dark.png");
  window.resize(420, 760);
  settle();
  shoot("kanban-empty-mobile-dark.png");
}

TEST_F(KanbanScreenTest, TheMobileBoardScrollsSidewaysAndCarriesCards) {
  ASSERT_NO_FATAL_FAILURE(openBoard(420, 760));
  shoot("kanban-loaded-mobile-light.png");
  ASSERT_NO_FATAL_FAILURE(carry(card("Buy groceries"), QPoint(400, 300), false));
  ASSERT_TRUE(drag()->property("active").toBool());
  EXPECT_EQ(drag()->property("horizontalScroll").toInt(), 1) << "near the right edge the row scrolls";
  QObject* board = find("kanbanBoard");
  ASSERT_TRUE(test::waitUntil([&] { return board->property("contentX").toDouble() > 100; }));
  shoot("kanban-dragging-mobile-light.png");
  setDark(true);
  shoot("kanban-dragging-mobile-dark.png");
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  settle();
  EXPECT_EQ(drag()->property("horizontalScroll").toInt(), 0);
  setDark(false);
}

// Across a resize the board keeps the column the user was looking at in view, where it stood while it fits:
// a window widened past the whole board and narrowed again does not come back on its first column, and one
// narrowed from the desktop layout does not open on the tail of a column.
TEST_F(KanbanScreenTest, AResizeKeepsTheColumnTheUserWasLookingAtInView) {
  ASSERT_NO_FATAL_FAILURE(openBoard(420, 760));
  QQuickItem* board = find("kanbanBoard");
  struct Case {
    const char* name;
    QString column;  // scrolled to the left of the view at 420 px
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"through a window wider than the board and back", "In Progress", {1280, 420}},
      {"through the desktop layout, the board scrolled there too", "Pending", {700, 1100, 420}},
      {"narrower still at the end of the board", "Completed", {380, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.resize(420, 760);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == 420; }));
    settle();
    QQuickItem* viewed = column(c.column);
    ASSERT_NE(viewed, nullptr);
    auto* content = board->property("contentItem").value<QQuickItem*>();
    const double end = board->property("contentWidth").toDouble() - board->width();
    board->setProperty("contentX", std::clamp(viewed->mapToItem(content, QPointF(0, 0)).x() - 16, 0.0, end));
    settle();
    for (const int width : c.widths) {
      window.resize(width, 760);
      ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
      settle();
      const QRectF shown = sceneRect(board);
      const QRectF at = sceneRect(column(c.column));
      EXPECT_GE(at.left(), shown.left()) << width;
      EXPECT_LE(at.right(), shown.right()) << width;
    }
  }
  shoot("kanban-resized-mobile-light.png");
}

// A pressed card sinks onto its shadow, as the kit's cards do, and rises again when the press ends or the card
// is lifted to be carried.
TEST_F(KanbanScreenTest, APressedCardSinksOntoItsShadowUntilLetGoOrLifted) {
  ASSERT_NO_FATAL_FAILURE(openBoard());
  settle(600);
  const auto bodyOf = [&](const QString& title) {
    QQuickItem* found = nullptr;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == "body" && !found) found = item;
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(card(title));
    return found;
  };
  QQuickItem* body = bodyOf("Plan the trip");
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->y(), 0);
  const QPoint at = centreOf(card("Plan the trip"));
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(test::waitUntil([&] { return body->y() == 4; })) << "pressed: on its shadow";
  QTest::qWait(100);
  EXPECT_FALSE(drag()->property("active").toBool());
  QTest::mouseMove(&window, at + QPoint(0, 2));
  QTest::qWait(300);
  ASSERT_TRUE(drag()->property("active").toBool());
  EXPECT_TRUE(test::waitUntil([&] { return body->y() == 0; })) << "lifted: the card left in place rises";
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, 2));
  settle();

  body = bodyOf("Call the plumber");
  const QPoint plumber = centreOf(card("Call the plumber"));
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, plumber);
  ASSERT_TRUE(test::waitUntil([&] { return body->y() == 4; }));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, plumber);
  EXPECT_TRUE(test::waitUntil([&] { return body->y() == 0; })) << "let go: it rises";
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr) << "and the tap opens it";
}

TEST_F(KanbanScreenTest, AColumnOfThousandsBuildsTheCardsOfAScreenfulWhereverThePageIsScrolled) {
  ASSERT_NO_FATAL_FAILURE(openLongBoard(2000));
  // The page at 720 px shows about 8 cards; those near it are built too, never the column's 2,000.
  const auto built = [&] { return cardsIn("Pending").size(); };
  EXPECT_LE(built(), 40u);
  EXPECT_GE(built(), 8u);
  EXPECT_EQ(cardTitles("Pending").front(), "Task 1");
  EXPECT_GT(column("Pending")->height(), 2000 * 60.0)
      << "the column is as tall as all of its cards: " << column("Pending")->property("count").toInt() << " "
      << cardTitles("Pending").join(",").toStdString();
  EXPECT_EQ(column("Pending")->property("count").toInt(), 2000);

  // Down the page: the cards there are built, in order and one below the other; the first ones are gone.
  QQuickItem* scroller = page();
  for (const double share : {0.5, 1.0}) {
    SCOPED_TRACE(share);
    const double end = scroller->property("contentHeight").toDouble() - scroller->height() +
                       scroller->property("bottomMargin").toDouble();
    scroller->setProperty("contentY", end * share);
    settle();
    EXPECT_LE(built(), 40u);
    EXPECT_EQ(card("Task 1"), nullptr);
    const std::vector<QQuickItem*> cards = cardsIn("Pending");
    ASSERT_FALSE(cards.empty());
    for (std::size_t i = 1; i < cards.size(); ++i) {
      EXPECT_EQ(cards[i]->property("row").toInt(), cards[i - 1]->property("row").toInt() + 1);
      EXPECT_GE(sceneRect(cards[i]).top(), sceneRect(cards[i - 1]).bottom() + 7.5) << "cards never overlap";
    }
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [&](QQuickItem* c) { return onScreen(c); }));
  }
  EXPECT_NE(card("Task 2000"), nullptr) << "the last card at the foot of the page";
  shoot("kanban-long-column-end-desktop-light.png");
}

TEST_F(KanbanScreenTest, AKeyboardMoveToAPlaceFarFromWhatShowsScrollsTheCardIntoViewAndFocusesIt) {
  ASSERT_NO_FATAL_FAILURE(openLongBoard(2000));
  QQuickItem* scroller = page();
  const double end = scroller->property("contentHeight").toDouble() - scroller->height() +
                     scroller->property("bottomMargin").toDouble();
  scroller->setProperty("contentY", end);
  settle();
  QQuickItem* last = card("Task 2000");
  ASSERT_NE(last, nullptr);
  last->forceActiveFocus();
  // Into In Progress, which holds one card: the task goes second there, at the top of the page.
  press(Qt::Key_Right, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] {
    return cardTitles("In Progress") == QStringList{"Plan the trip", "Task 2000"};
  })) << shown();
  ASSERT_TRUE(test::waitUntil([&] { return card("Task 2000") && card("Task 2000")->hasActiveFocus(); }));
  ASSERT_TRUE(test::waitUntil([&] { return onScreen(card("Task 2000")); }))
      << "the page scrolled up to it: " << scroller->property("contentY").toDouble();
  EXPECT_TRUE(stored().contains("Task 2000: 2/1"));

  // Focused, then scrolled away by the wheel: its card stays, and a move brings the page back to it.
  scroller->setProperty("contentY", end / 2);
  settle();
  ASSERT_NE(card("Task 2000"), nullptr);
  EXPECT_TRUE(card("Task 2000")->hasActiveFocus());
  press(Qt::Key_Up, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] {
    return cardTitles("In Progress") == QStringList{"Task 2000", "Plan the trip"};
  })) << shown();
  ASSERT_TRUE(test::waitUntil(
      [&] { return card("Task 2000") && card("Task 2000")->hasActiveFocus() && onScreen(card("Task 2000")); }));
  // Tab goes on to the next card.
  press(Qt::Key_Tab);
  EXPECT_TRUE(card("Plan the trip")->hasActiveFocus());
}

TEST_F(KanbanScreenTest, AnAgentsRenameReachesTheBuiltCardWhereverThePageIsScrolled) {
  ASSERT_NO_FATAL_FAILURE(openLongBoard(300));
  TodoRepository& todos = *app->started().container->todoRepository;
  const auto rename = [&](const QString& from, const QString& to) {
    for (const Todo& todo : test::await(todos.getAllTodos({.projectId = 1}))) {
      if (todo.title != from) continue;
      UpdateTodoParams params = UpdateTodoParams::fromTodo(todo);
      params.title = to;
      test::await(todos.updateTodoById(params));
      return;
    }
    FAIL() << "no task " << from.toStdString();
  };
  rename("Task 1", "Task 1 renamed");
  ASSERT_TRUE(test::waitUntil([&] { return card("Task 1 renamed") != nullptr; })) << shown();
  EXPECT_EQ(card("Task 1"), nullptr);

  // Half way down: the cards built there follow the change too.
  QQuickItem* scroller = page();
  scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() / 2);
  settle();
  const std::vector<QQuickItem*> cards = cardsIn("Pending");
  ASSERT_FALSE(cards.empty());
  const QString middle = cards[cards.size() / 2]->property("title").toString();
  rename(middle, middle + " renamed");
  ASSERT_TRUE(test::waitUntil([&] { return card(middle + " renamed") != nullptr; })) << shown();
  EXPECT_EQ(cardsIn("Pending").size(), cards.size());
}

// An agent's new status becomes a column at once, and a task it files under that status, or moves there, shows in
// it; a status the agent adds to another project makes no column here.
TEST_F(KanbanScreenTest, AnAgentsNewStatusIsAColumnAtOnceWithTheTasksFiledOrMovedThere) {
  ASSERT_NO_FATAL_FAILURE(openBoard(1900, 900));
  test::McpAgent agent(*app->started().container);
  agent.callTool("create_status", {{"project_id", 2}, {"name", "Work's review"}});
  agent.callTool("create_status", {{"project_id", 1}, {"name", "Waiting for parts"}, {"color", 0xFF8E24AA}});
  ASSERT_TRUE(test::waitUntil([&] { return column("Waiting for parts") != nullptr; })) << shown();
  EXPECT_EQ(column("Work's review"), nullptr);
  EXPECT_EQ(cardTitles("Waiting for parts"), QStringList{});

  agent.callTool("create_task", {{"project_id", 1}, {"title", "Order the valve"}, {"status", "Waiting for parts"}});
  const std::int64_t plumber = card("Call the plumber")->property("todoId").toLongLong();
  agent.callTool("update_task", {{"id", plumber}, {"status", "Waiting for parts"}});
  ASSERT_TRUE(test::waitUntil([&] { return cardTitles("Waiting for parts").size() == 2; })) << shown();
  EXPECT_TRUE(cardTitles("Waiting for parts").contains("Order the valve")) << shown();
  EXPECT_TRUE(cardTitles("Waiting for parts").contains("Call the plumber")) << shown();
  EXPECT_EQ(cardTitles("Pending"), QStringList{"Write the quarterly report"});
  settle();
  shoot("kanban-agent-status-desktop-light.png");
}

}  // namespace
