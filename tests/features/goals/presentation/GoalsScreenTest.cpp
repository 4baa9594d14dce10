/*
 * Drives the goals page inside the running shell with taps, keys and database writes, and judges
 * the outcome by finding QML items by object name and reading their properties. Most tests go
 * through openGoals, which sizes the window first, seeds six linked tasks as the shell starts and
 * returns once both cards are listed. Results arrive asynchronously, so a test polls with
 * waitUntil before it reads values that depend on them. The large-goal test writes its rows
 * straight into the database instead and compares rebuild counters on the models before and after
 * bursts of writes. Screenshots are taken along the way in light and dark.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <nlohmann/json.hpp>

#include "AppMainFixture.h"
#include "McpAgent.h"
#include "RawHttpClient.h"
#include "TestHelpers.h"
#include "components/metro/MetroLinesItem.h"
#include "components/metro/MetroMapModel.h"
#include "core/analytics/Analytics.h"
#include "core/database/AppDatabase.h"
#include "features/goals/presentation/GoalSummary.h"
#include "features/goals/presentation/GoalsScreenModel.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/todo/data/CreateTodoParams.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;
using json = nlohmann::ordered_json;

namespace {

// A local time in March 2026, so day must lie within 1 to 31: on(9, 10) is 9 March at 10:00. An
// impossible day would give an invalid QDateTime rather than an error.
QDateTime on(int day, int hour) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::LocalTime); }

// The goals page in the real shell over the real database: project Home with two goals. The trip (older):
// Book → Pack → Fly with Book done and a branch Visa → Fly; the move (newer): Boxes → Van.
class GoalsScreenTest : public test::AppMainFixture {
 public:
  // Returns void because the ASSERT macros leave a function with a plain return. A failure in here
  // ends only this helper, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well.
  void openGoals(int width, int height) {
    window.resize(width, height);
    // The resize reaches the content item later, and the page's layout depends on the width, so
    // the wait comes before the shell starts.
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width; }));
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [this](RootContainer& container) {
      TodoRepository& todos = *container.todoRepository;
      // Blocks until the task is stored and gives back its id, which the following calls pass as
      // related. A task therefore has to be added after those it follows.
      const auto add = [&](const char* title, int day, std::vector<std::int64_t> related,
                           std::optional<std::int64_t> status = {}) {
        return test::await(todos.createTodo({.title = title,
                                             .startedAt = on(day, 9),
                                             .completedAt = on(day, 10),
                                             .statusId = status,
                                             .projectId = 1,
                                             .relatedTodoIds = std::move(related)}))
            .id;
      };
      // Book is the one task given status 3, and it is the one the header counts in "1 of 4 done".
      // Changing the statuses here changes the counts the tests expect.
      book = add("Book the flights", 2, {}, 3);
      pack = add("Pack", 5, {book}, 1);
      // Added after Pack but ending a day earlier, on the 4th against the 5th. The narrow test
      // uses this to tell ordering by end date from ordering by insertion.
      visa = add("Get the visa", 4, {book}, 2);
      // Following both Pack and the visa joins the two branches again, so the map has three steps:
      // Book, then the pair, then Fly.
      fly = add("Fly to Lisbon", 9, {pack, visa});
      boxes = add("Boxes", 11, {});
      van = add("Rent a van", 12, {boxes});
    }));
    ASSERT_NO_FATAL_FAILURE(openShellPage("goals"));
    ASSERT_NE(waitFor("goalsScreen"), nullptr);
    // The screen can exist before its goals have loaded, so the two cards are awaited separately.
    // Tests look up cards straight after this and dereference them without a null check.
    ASSERT_TRUE(test::waitUntil([&] { return cardTitles().size() == 2; })) << cardTitles().join(",").toStdString();
  }
  // Keeps the order in which itemsNamed finds the cards, since the first test compares it with
  // newest first.
  [[nodiscard]] QStringList cardTitles() const {
    QStringList titles;
    for (QQuickItem* card : itemsNamed("goalCard")) titles << card->property("title").toString();
    return titles;
  }
  // Finds a card by the title it shows at this moment. After a rename the old title gives nullptr
  // and the new one starts to match, which the tests use as the sign that the name has reached the
  // list.
  [[nodiscard]] QQuickItem* card(const QString& title) const {
    for (QQuickItem* item : itemsNamed("goalCard"))
      if (item->property("title").toString() == title) return item;
    return nullptr;
  }
  // Sorted, so that comparisons say which stations are built without depending on the order of the
  // items.
  [[nodiscard]] QStringList stationLabels() const {
    QStringList labels;
    for (QQuickItem* station : itemsNamed("metroStation")) labels << station->property("label").toString();
    labels.sort();
    return labels;
  }
  // Calls an MCP tool as an outside agent does.
  json callTool(const char* name, const json& arguments) {
    // Made on first use, because the container it needs exists only once the shell has started.
    // Later calls in the same test reuse the same agent.
    if (!agent) agent = std::make_unique<test::McpAgent>(*app->started().container);
    return agent->callTool(name, arguments);
  }

  // Ids of the seeded tasks, filled by openGoals; they stay 0 in tests that seed their own data.
  std::int64_t book = 0, pack = 0, visa = 0, fly = 0, boxes = 0, van = 0;
  std::unique_ptr<test::McpAgent> agent;
};

// Neither seeded goal has a name, so the cards carry the title of the task each goal ends with:
// "Fly to Lisbon" for the trip and "Rent a van" for the move.
TEST_F(GoalsScreenTest, WideLayoutChoosesAGoalRenamesItAndFollowsAnAgentsRelation) {
  ASSERT_NO_FATAL_FAILURE(openGoals(1280, 720));
  EXPECT_EQ(cardTitles(), (QStringList{"Rent a van", "Fly to Lisbon"})) << "newest first";
  // Nothing chosen: the newest goal is shown and marked.
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels() == QStringList({"Boxes", "Rent a van"}); }));
  EXPECT_TRUE(card("Rent a van")->property("selected").toBool());
  shoot("goals-wide-light.png");

  ASSERT_NO_FATAL_FAILURE(tap(card("Fly to Lisbon")));
  // The count goes from the move's two stations to the trip's four, so reaching four shows that
  // the map has changed goals. The header is read after that.
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels().size() == 4; }));
  EXPECT_EQ(find("goalBodyTitle")->property("text").toString(), "Fly to Lisbon");
  EXPECT_EQ(find("goalProgressText")->property("text").toString(), "1 of 4 done");
  EXPECT_TRUE(card("Fly to Lisbon")->property("selected").toBool());
  EXPECT_FALSE(card("Rent a van")->property("selected").toBool());
  setDark(true);
  shoot("goals-wide-branching-dark.png");
  setDark(false);
  shoot("goals-wide-branching-light.png");

  // Rename through the header's button.
  ASSERT_NO_FATAL_FAILURE(tapNamed("goalRenameButton"));
  ASSERT_NE(waitFor("goalRenameModal"), nullptr);
  EXPECT_EQ(fieldText("goalNameField"), "") << "an untitled goal's field opens empty";
  ASSERT_NO_FATAL_FAILURE(retype("goalNameField", "Lisbon trip"));
  shoot("goals-rename-light.png");
  ASSERT_NO_FATAL_FAILURE(tapNamed("goalRenameSave"));
  // The list and the dialog are awaited one by one, as the new title and the closing of the dialog
  // need not come in the same turn.
  ASSERT_TRUE(test::waitUntil([&] { return card("Lisbon trip") != nullptr; })) << cardTitles().join(",").toStdString();
  ASSERT_TRUE(test::waitUntil([&] { return find("goalRenameModal") == nullptr; }));
  EXPECT_EQ(find("goalBodyTitle")->property("text").toString(), "Lisbon trip");

  // An agent adds a task related to the flight: the open map gains its station.
  const json answer = callTool("create_task", {{"project_id", 1},
                                               {"title", "Taxi to the hotel"},
                                               {"started_at", "2026-03-09T12:00:00"},
                                               {"completed_at", "2026-03-09T13:00:00"},
                                               {"related_task_ids", {fly}}});
  // A protocol error stands at the top level of the answer, while a tool that failed reports
  // isError inside result. The second is read only when the first is absent.
  ASSERT_FALSE(answer.contains("error") || answer["result"].value("isError", false)) << answer.dump();
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels().contains("Taxi to the hotel"); }))
      << stationLabels().join(",").toStdString();
  // The new task has no status given, so the total grows from 4 to 5 and the done count stays at
  // 1.
  EXPECT_EQ(find("goalProgressText")->property("text").toString(), "1 of 5 done");

  // A tap on a station opens the task's editor.
  QQuickItem* station = findWhere([](QQuickItem* item) {
    return item->objectName() == "metroStation" && item->property("label").toString() == "Pack";
  });
  ASSERT_NO_FATAL_FAILURE(tap(station));
  EXPECT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Pack"; }));

  setDark(true);
  shoot("goals-wide-dark.png");
}

TEST_F(GoalsScreenTest, TheKeyboardAloneChoosesAGoalAndWalksItsMap) {
  ASSERT_NO_FATAL_FAILURE(openGoals(1280, 720));
  const auto focused = [this] { return window.activeFocusItem(); };
  // With nothing focused this gives an empty QVariant, which reads as an empty string, so a lost
  // focus fails the comparison instead of dereferencing null.
  const auto focusedProperty = [&](const char* name) { return focused() ? focused()->property(name) : QVariant(); };
  // Stops at the first card, or after 40 presses if Tab never gets there; the assertion below then
  // reports the failure.
  for (int i = 0; i < 40 && !(focused() && focused()->objectName() == "goalCard"); ++i) press(Qt::Key_Tab);
  ASSERT_EQ(focusedProperty("title").toString(), "Rent a van") << "Tab reaches the first card";
  press(Qt::Key_Down);
  ASSERT_EQ(focusedProperty("title").toString(), "Fly to Lisbon");
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels().size() == 4; }));
  EXPECT_TRUE(card("Fly to Lisbon")->property("selected").toBool());
  // Return has chosen the trip, Space now chooses the move and Enter the trip again. Qt has
  // separate codes for Return and the keypad's Enter, so both are tried. The station count, 4 then
  // 2 then 4, tells which goal is shown.
  press(Qt::Key_Up);
  press(Qt::Key_Space);
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels().size() == 2; })) << "Space chooses too";
  press(Qt::Key_Down);
  press(Qt::Key_Enter);
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels().size() == 4; }));

  // Right goes into the map, at its first station; the arrows walk the stations.
  press(Qt::Key_Right);
  ASSERT_TRUE(test::waitUntil([&] { return focused() && focused()->objectName() == "metroStation"; }));
  EXPECT_EQ(focusedProperty("label").toString(), "Book the flights");
  press(Qt::Key_Right);
  const QString next = focusedProperty("label").toString();
  // Pack and the visa share the middle step, so either may take the focus. Both lead to Fly, which
  // makes the next Right certain whichever it was.
  EXPECT_TRUE(next == "Pack" || next == "Get the visa") << next.toStdString();
  press(Qt::Key_Right);
  EXPECT_EQ(focusedProperty("label").toString(), "Fly to Lisbon");
  press(Qt::Key_Left);
  EXPECT_TRUE(focusedProperty("label").toString() == "Pack" || focusedProperty("label").toString() == "Get the visa");
  shoot("goals-keyboard-station-light.png");

  // Escape hands the focus back to the goal's card; Enter on a station opens its task.
  press(Qt::Key_Escape);
  EXPECT_EQ(focusedProperty("title").toString(), "Fly to Lisbon");
  // Going in again starts at the first station and not at the middle one that had the focus before
  // Escape: the editor opened below is that of "Book the flights".
  press(Qt::Key_Right);
  ASSERT_TRUE(test::waitUntil([&] { return focused() && focused()->objectName() == "metroStation"; }));
  press(Qt::Key_Return);
  EXPECT_TRUE(test::waitUntil([&] { return fieldText("todoTitleField") == "Book the flights"; }));
}

TEST_F(GoalsScreenTest, NarrowLayoutOpensAGoalOnItsOwnPageWithTheVerticalMap) {
  ASSERT_NO_FATAL_FAILURE(openGoals(420, 820));
  EXPECT_EQ(find("goalBody"), nullptr) << "no body beside the list";
  // In the wide layout the newest goal is marked without a tap; here no goal is shown beside the
  // list, so its card must stay unmarked.
  EXPECT_FALSE(card("Rent a van")->property("selected").toBool());
  shoot("goals-narrow-light.png");

  ASSERT_NO_FATAL_FAILURE(tap(card("Fly to Lisbon")));
  ASSERT_NE(waitFor("goalScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels().size() == 4; }));
  // The vertical map spreads each row over the page: the two middle stations stand side by side.
  QQuickItem* visaStation = nullptr;
  QQuickItem* packStation = nullptr;
  for (QQuickItem* item : itemsNamed("metroStation")) {
    if (item->property("label").toString() == "Get the visa") visaStation = item;
    if (item->property("label").toString() == "Pack") packStation = item;
  }
  ASSERT_TRUE(visaStation && packStation);
  EXPECT_EQ(visaStation->y(), packStation->y());
  // Pack was inserted first but ends later, on the 5th against the 4th, so insertion order would
  // put these two the other way round.
  EXPECT_LT(visaStation->x(), packStation->x()) << "same key: the earlier end first";
  shoot("goals-narrow-branching-light.png");
  setDark(true);
  shoot("goals-narrow-branching-dark.png");

  ASSERT_NO_FATAL_FAILURE(tapNamed("goalRenameButton"));
  ASSERT_NE(waitFor("goalRenameModal"), nullptr);
  ASSERT_NO_FATAL_FAILURE(retype("goalNameField", "Trip"));
  shoot("goals-rename-dark.png");
  ASSERT_NO_FATAL_FAILURE(tapNamed("goalRenameSave"));
  // The bar is looked up afresh on every poll and may be missing for a moment, hence the null
  // check before its title is read.
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* bar = find("goalTitleBar");
    return bar && bar->property("title").toString() == "Trip";
  }));

  ASSERT_NO_FATAL_FAILURE(tapNamed("goalBack"));
  // Both halves matter: the page must be gone, and the list behind it must already carry the new
  // name.
  ASSERT_TRUE(test::waitUntil([&] { return find("goalScreen") == nullptr && card("Trip") != nullptr; }));
}

// The ring's count stands beside it at the due line's size, whole for goals of any size and in a narrow window,
// and the selected card, filled with the usual track colour, still shows its ring.
TEST_F(GoalsScreenTest, TheCountIsReadableAndWholeForGoalsOfAnySize) {
  ASSERT_NO_FATAL_FAILURE(openGoals(1280, 720));
  {
    QQuickItem* selected = card("Rent a van");
    ASSERT_TRUE(test::waitUntil([&] { return selected->property("selected").toBool(); }));
    QQuickItem* ring = selected->findChild<QQuickItem*>("goalRing");
    ASSERT_NE(ring, nullptr);
    // If the ring's track had the colour of the selected card's fill, the unfinished part of the
    // ring would vanish into the card.
    EXPECT_NE(ring->property("trackColor").value<QColor>(), selected->property("color").value<QColor>());
  }
  for (const int width : {1280, 420}) {
    SCOPED_TRACE(width);
    window.resize(width, 720);
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == width && card("Rent a van"); }));
    settle();
    // Looked up again for each width, so that no card pointer is carried across a resize that
    // changes the layout.
    QQuickItem* shown = card("Rent a van");
    QQuickItem* count = shown->findChild<QQuickItem*>("goalCardCount");
    QQuickItem* due = shown->findChild<QQuickItem*>("goalCardDue");
    ASSERT_TRUE(count && due);
    // From an empty goal up to five digits; the longest text is "9999 of 10000 done".
    const struct { int done, total; } cases[] = {{0, 2}, {260, 500}, {987, 2974}, {9999, 10000}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.total);
      // The counts are set on the card itself, which spares seeding thousands of tasks. The events
      // are then processed so that the text and its layout have followed before anything is
      // measured.
      shown->setProperty("done", c.done);
      shown->setProperty("total", c.total);
      QCoreApplication::processEvents();
      EXPECT_EQ(count->property("text").toString(), QStringLiteral("%1 of %2 done").arg(c.done).arg(c.total));
      EXPECT_GE(count->property("font").value<QFont>().pixelSize(), due->property("font").value<QFont>().pixelSize());
      EXPECT_FALSE(count->property("truncated").toBool());
      // contentWidth is the width of the text itself and width the room its item has. Half a pixel
      // is allowed for fractional text sizes.
      EXPECT_LE(count->property("contentWidth").toDouble(), count->width() + 0.5);
      // Inside the card's body, which clips what leaves it.
      const QRectF text = sceneRect(count);
      const QRectF body = sceneRect(shown->findChild<QQuickItem*>("body"));
      EXPECT_TRUE(body.contains(QRectF(text.topLeft(), QSizeF(count->property("contentWidth").toDouble(),
                                                              count->property("contentHeight").toDouble()))))
          << "text " << text.y() << "+" << count->property("contentHeight").toDouble() << ", body ends at "
          << body.bottom();
    }
    shoot(QStringLiteral("goals-ring-counts-%1.png").arg(width));
  }
}

// A card that Tab reaches shows the kit's focus ring all round it, outside its body, as every other card does.
TEST_F(GoalsScreenTest, AFocusedCardShowsItsRingAllRound) {
  ASSERT_NO_FATAL_FAILURE(openGoals(1280, 720));
  for (int i = 0; i < 40 && !(focused() && focused()->objectName() == "goalCard"); ++i) press(Qt::Key_Tab);
  QQuickItem* focusedCard = focused();
  ASSERT_TRUE(focusedCard && focusedCard->objectName() == "goalCard");
  QQuickItem* ring = nullptr;
  // The search is recursive and can find several rings inside the card, so the visible one is
  // taken.
  for (QQuickItem* item : focusedCard->findChildren<QQuickItem*>("focusRing"))
    if (item->isVisible()) ring = item;
  ASSERT_NE(ring, nullptr);
  settle();
  const QImage frame = window.grabWindow();
  const QRectF around = sceneRect(ring);
  // The grabbed image counts device pixels while scene positions are logical. At a ratio of 2, the
  // point (100, 51) is read at pixel (200, 102).
  const qreal ratio = frame.devicePixelRatio();
  // A rectangle's border is a grouped property, reached as an object of its own. If it is missing,
  // the colour stays invalid and the assertion below stops the test.
  const QColor line = ring->property("border").value<QObject*>()
                          ? ring->property("border").value<QObject*>()->property("color").value<QColor>()
                          : QColor();
  ASSERT_TRUE(line.isValid());
  // The middle of each side, one pixel inside the 2-px line.
  const QPointF sides[] = {{around.center().x(), around.top() + 1},
                           {around.center().x(), around.bottom() - 1},
                           {around.left() + 1, around.center().y()},
                           {around.right() - 1, around.center().y()}};
  // The red, green and blue differences are added up and may reach 24 out of 765, which leaves
  // room for slight blending. A side that is clipped or covered would show another colour at its
  // middle.
  for (const QPointF& at : sides) {
    const QColor seen = frame.pixelColor((at * ratio).toPoint());
    EXPECT_LE(
        std::abs(seen.red() - line.red()) + std::abs(seen.green() - line.green()) + std::abs(seen.blue() - line.blue()),
        24)
        << "at " << at.x() << "," << at.y() << ": " << seen.name().toStdString();
  }
  shoot("goals-card-focus-ring-light.png");
}

// On the narrow goal page each row's lines leave through the labels under its stations: none shows through a
// label (the lines are status colours, the words grey or black on the page).
TEST_F(GoalsScreenTest, NoLineShowsThroughAStationsLabelOnTheNarrowPage) {
  ASSERT_NO_FATAL_FAILURE(openGoals(420, 820));
  ASSERT_NO_FATAL_FAILURE(tap(card("Fly to Lisbon")));
  ASSERT_NE(waitFor("goalScreen"), nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels().size() == 4; }));
  settle();
  const QImage frame = window.grabWindow();
  for (QQuickItem* station : itemsNamed("metroStation")) {
    SCOPED_TRACE(station->property("label").toString().toStdString());
    for (const char* name : {"metroLabel", "metroSublabel"}) {
      QQuickItem* text = station->findChild<QQuickItem*>(name);
      ASSERT_NE(text, nullptr);
      // The text is centred in an item that may be wider, so the scan is narrowed to the words: an
      // item 100 wide with 60 painted is scanned from 20 to 80. Lines passing beside the words do
      // not count.
      const double width = text->property("paintedWidth").toDouble();
      const QRectF words = text->mapRectToScene(
          QRectF((text->width() - width) / 2, 0, width, text->property("paintedHeight").toDouble()));
      int coloured = 0;
      // Greys, black and white have a saturation of 0 on a scale up to 255, so a pixel above 60
      // can't come from the words or the page.
      for (int y = int(words.top()); y < int(words.bottom()); ++y)
        for (int x = int(words.left()); x < int(words.right()); ++x)
          if (frame.pixelColor(x, y).hsvSaturation() > 60) ++coloured;
      EXPECT_EQ(coloured, 0) << name;
    }
  }
}

// The due dates of the cards and the dates of the shown goal's stations follow a switch of language at once,
// while the same goal stays chosen.
TEST_F(GoalsScreenTest, DatesFollowALanguageSwitchWhileTheGoalStaysShown) {
  ASSERT_NO_FATAL_FAILURE(openGoals(1280, 720));
  ASSERT_NO_FATAL_FAILURE(tap(card("Fly to Lisbon")));
  ASSERT_TRUE(test::waitUntil([&] { return stationLabels().size() == 4; }));
  // Two dates that must agree: the card's due date, and the date under the station of the goal's
  // last task.
  const auto shownDates = [this] {
    QStringList dates{card("Fly to Lisbon")->property("dueDate").toString()};
    for (QQuickItem* station : itemsNamed("metroStation"))
      if (station->property("label").toString() == "Fly to Lisbon") dates << station->property("sublabel").toString();
    return dates;
  };
  // Fly ends on 9 March at 10:00. The text depends on the current language, so it is worked out
  // again after the switch.
  const QString english = monthDayText(on(9, 10));
  EXPECT_EQ(shownDates(), (QStringList{english, english}));

  // Fetched from the engine, so this is the same instance that the QML uses.
  auto* changer = engine->singletonInstance<LocaleChanger*>(qmlTypeId("Vellora", 1, 0, "LocaleChanger"));
  ASSERT_NE(changer, nullptr);
  ASSERT_TRUE(changer->changeLocale(QStringLiteral("pt")));
  const QString portuguese = monthDayText(on(9, 10));
  // Were both texts equal, the wait below would pass without any date having changed.
  ASSERT_NE(portuguese, english);
  EXPECT_TRUE(test::waitUntil([&] {
    return shownDates() == QStringList({portuguese, portuguese});
  })) << shownDates().join(" | ").toStdString();
  EXPECT_EQ(find("goalBodyTitle")->property("text").toString(), "Fly to Lisbon");
  shoot("goals-wide-portuguese.png");
  ASSERT_TRUE(changer->changeLocale(QStringLiteral("en")));
}

// The narrow goal page from the keyboard: its rename dialog takes typing at once, and Escape goes back.
TEST_F(GoalsScreenTest, TheRenameFieldHasTheFocusAndEscapeLeavesTheNarrowGoalPage) {
  ASSERT_NO_FATAL_FAILURE(openGoals(420, 820));
  ASSERT_NO_FATAL_FAILURE(tap(card("Fly to Lisbon")));
  ASSERT_NE(waitFor("goalScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("goalRenameButton"));
  ASSERT_NE(waitFor("goalRenameModal"), nullptr);
  // The field is not tapped first: the dialog has to give it the focus by itself.
  ASSERT_TRUE(test::waitUntil([&] { return focusIn("goalNameField"); }));
  // Selects whatever the field holds, so that typing replaces it. Return then saves without the
  // button.
  press(Qt::Key_A, Qt::ControlModifier);
  type("Trip");
  press(Qt::Key_Return);
  // The dialog has to be gone before Escape is pressed, so that the key goes to the page and not
  // to the dialog.
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* bar = find("goalTitleBar");
    return find("goalRenameModal") == nullptr && bar && bar->property("title").toString() == "Trip";
  }));
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("goalScreen") == nullptr && card("Trip") != nullptr; }));
}

// A goal of 300 tasks, each following one of the eight before it (a map about 60 columns wide), and one task in
// no goal, written straight into the database.
std::vector<std::int64_t> seedLargeGoal(RootContainer& container) {
  // One transaction covers all the rows, so they are committed together or not at all.
  return test::await(container.database->transaction([](DbSession& db) {
    std::vector<std::int64_t> ids;
    // Runs to 300 inclusive and so makes 301 tasks, each half an hour long and starting an hour
    // after the one before. The last, ids[300], is the one left out of the goal.
    for (int i = 0; i <= 300; ++i) {
      const QDateTime start = on(1, 8).addSecs(i * 3600LL);
      db.insert(Todos{}, CreateTodoParams{.title = QStringLiteral("Step %1").arg(i),
                                          .startedAt = start,
                                          .completedAt = start.addSecs(1800),
                                          .projectId = 1}
                             .toCompanion());
      // Has to be read right after its insert, since the next insert replaces the value. The
      // goal's id below is read before the link rows for the same reason.
      ids.push_back(db.lastInsertRowId());
    }
    db.insert(Goals{}, [] {
      GoalsCompanion goal;
      goal.projectId = 1;
      return goal;
    }());
    const std::int64_t goalId = db.lastInsertRowId();
    for (int i = 0; i < 300; ++i) {
      db.insert(GoalsTasks{}, GoalsTasksCompanion::insert(goalId, ids[std::size_t(i)]));
      if (i > 0) {
        // The remainder is 0 to 7, so the parent lies one to eight places back, held at 0 near the
        // start. For i = 10, 79190 % 8 is 6 and the parent is 3; for i = 1 the result is -7, which
        // becomes 0. A parent always comes before its follower, so no cycle can arise.
        const int parent = std::max(0, i - 1 - (i * 7919) % 8);
        db.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(ids[std::size_t(parent)], ids[std::size_t(i)]));
      }
    }
    return ids;
  }));
}

}  // namespace

// Several counters are compared here: refreshes of the page, rebuilds of its body, and layouts and
// rebuilds of the map. Each is checked as a difference from a baseline, so whatever loading did
// beforehand doesn't matter.
TEST_F(GoalsScreenTest, ALargeGoalBuildsWhatIsOnScreenAndTakesABurstOfWritesAsOneRebuild) {
  window.resize(1280, 720);
  ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == 1280; }));
  std::vector<std::int64_t> ids;
  ASSERT_NO_FATAL_FAILURE(
      startOnShell({"Home"}, "en", [&ids](RootContainer& container) { ids = seedLargeGoal(container); }));
  ASSERT_NO_FATAL_FAILURE(openShellPage("goals"));
  ASSERT_TRUE(test::waitUntil([&] { return !itemsNamed("metroStation").empty(); }));
  auto* page = qobject_cast<GoalsScreenModel*>(find("goalsScreen")->property("model").value<QObject*>());
  auto* lines = qobject_cast<MetroLinesItem*>(find("metroLines"));
  ASSERT_TRUE(page && lines);
  MetroMapModel* map = lines->map();
  ASSERT_EQ(map->allStations().size(), 300u);
  ASSERT_GT(map->boxWidth(), 5000);
  // Painting comes after the layout, so the first tiles are awaited before they are counted.
  ASSERT_TRUE(test::waitUntil([&] { return lines->paintedTiles() > 0; }));
  // The screen's columns and a margin: a few dozen stations and tiles, not the drawing's 300 and ~120.
  EXPECT_LT(itemsNamed("metroStation").size(), 80u);
  EXPECT_LT(lines->paintedTiles(), 40);
  shoot("goals-large-start-light.png");

  // Panned to the finish: the stations there are built, still only a screen's worth.
  QQuickItem* scroller = find("goalMapScroll");
  // The largest scroll offset is the content's width less the visible width.
  scroller->setProperty("contentX", scroller->property("contentWidth").toReal() - scroller->width());
  ASSERT_TRUE(test::waitUntil([&] {
    return findWhere([](QQuickItem* item) {
             return item->objectName() == "metroStation" && item->property("finish").toBool();
           }) != nullptr;
  }));
  EXPECT_LT(itemsNamed("metroStation").size(), 80u);
  EXPECT_LT(lines->paintedTiles(), 80) << "the tiles painted at the start and at the end";
  shoot("goals-large-end-light.png");

  // Fifty renames in one turn, each its own write: one rebuild, no layout (nothing the layout reads changed),
  // and the stations on screen keep their items. The body and the drawing follow the renamed tasks alone.
  QQuickItem* shown = itemsNamed("metroStation").front();
  // A QPointer turns null when its object is destroyed. Finding the new label through it proves
  // that the same item was updated, not replaced by another.
  const QPointer<QQuickItem> kept(shown);
  const std::int64_t keptId = std::int64_t(shown->property("itemId").toDouble());
  // The baselines are taken before the first write and serve both bursts.
  const int refreshes = page->refreshCount();
  const int layouts = map->layoutCount();
  const int bodies = page->body()->rebuilds();
  const int drawings = map->rebuildCount();
  std::vector<QFuture<void>> writes;
  const std::int64_t last = ids[299];
  // Counts on the seeded ids being consecutive. If last were 300, this would cover 251 to 300, the
  // end of the goal, where the map is now scrolled.
  for (std::int64_t id = last - 49; id <= last; ++id) {
    writes.push_back(app->started().container->database->run([id](DbSession& db) {
      TodosCompanion change;
      change.title = QStringLiteral("Renamed %1").arg(id);
      db.update(Todos{}, change, "\"id\" = ?", {id});
    }));
  }
  // All fifty writes are started before the first is awaited. Awaiting them one at a time would
  // let the page refresh in between and spoil the count of one.
  for (QFuture<void>& write : writes) test::await(std::move(write));
  ASSERT_TRUE(test::waitUntil([&] { return kept && kept->property("label").toString().startsWith("Renamed"); }))
      << "station " << keptId;
  // Gives a surplus rebuild time to happen; without it the counters could be read too early and
  // miss one.
  settle();
  EXPECT_EQ(page->refreshCount() - refreshes, 1);
  EXPECT_EQ(map->layoutCount(), layouts);
  EXPECT_EQ(page->body()->rebuilds(), bodies);
  EXPECT_EQ(map->rebuildCount(), drawings);

  // Fifty new dates in one turn: one rebuild and one layout.
  writes.clear();
  for (std::int64_t id = last - 49; id <= last; ++id) {
    writes.push_back(app->started().container->database->run([id](DbSession& db) {
      TodosCompanion change;
      // Adding the id in seconds gives each task its own end, later than any seeded one, so all
      // fifty rows really change and the layout has new dates to read.
      change.completedAt = on(28, 12).addSecs(id);
      db.update(Todos{}, change, "\"id\" = ?", {id});
    }));
  }
  for (QFuture<void>& write : writes) test::await(std::move(write));
  ASSERT_TRUE(test::waitUntil([&] { return map->layoutCount() > layouts; }));
  settle();
  // Counted from the baseline before the renames, so 2 means one refresh for each burst.
  EXPECT_EQ(page->refreshCount() - refreshes, 2);
  EXPECT_EQ(map->layoutCount() - layouts, 1);
  EXPECT_EQ(page->body()->rebuilds(), bodies) << "the stations' dates are patched; the drawing is laid out again";
  EXPECT_EQ(map->rebuildCount() - drawings, 1);

  // A write to a task in no goal reloads the goals but rebuilds nothing.
  test::await(app->started().container->database->run([id = ids[300]](DbSession& db) {
    TodosCompanion change;
    change.title = QStringLiteral("Elsewhere");
    db.update(Todos{}, change, "\"id\" = ?", {id});
  }));
  // Nothing visible is expected to change, so there is no condition to poll for; the page is given
  // time to settle and the counter must still stand at 2.
  settle();
  EXPECT_EQ(page->refreshCount() - refreshes, 2);
}

TEST_F(GoalsScreenTest, AProjectWithoutGoalsSaysHowOneAppearsUntilTwoTasksAreLinked) {
  window.resize(1280, 720);
  ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == 1280; }));
  std::int64_t first = 0;
  ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", [&first](RootContainer& container) {
    first = test::await(container.todoRepository->createTodo(
                            {.title = "Alone", .startedAt = on(2, 9), .completedAt = on(2, 10), .projectId = 1}))
                .id;
  }));
  ASSERT_NO_FATAL_FAILURE(openShellPage("goals"));
  // The sentence's item may exist while hidden, so its visibility is checked along with its text.
  const auto emptyShown = [&] {
    QQuickItem* sentence = find("goalsEmpty");
    return sentence != nullptr && sentence->isVisible() &&
           sentence->property("text").toString() == "Link two tasks and a goal appears here.";
  };
  ASSERT_TRUE(test::waitUntil(emptyShown));

  TodoRepository& todos = *app->started().container->todoRepository;
  // Written while the page is open, so the page has to notice the link by itself. The relation to
  // the first task is what turns two lone tasks into a goal.
  test::await(todos.createTodo(
      {.title = "Linked", .startedAt = on(3, 9), .completedAt = on(3, 10), .projectId = 1, .relatedTodoIds = {first}}));
  ASSERT_TRUE(test::waitUntil([&] { return cardTitles().size() == 1; }));
  EXPECT_FALSE(emptyShown());
}
