#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "TestHelpers.h"
#include "features/kanban/presentation/KanbanDragController.h"

namespace vellora::test {
namespace {

// A drag over a row of columns 2000 px wide in a 1280 x 720 window, and a page 1500 px tall.
class KanbanDragControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    row = make("Flickable { width: 1248; height: 300; contentWidth: 2000; contentHeight: 300 }");
    page = make("Flickable { width: 1280; height: 720; contentWidth: 1280; contentHeight: 1500; bottomMargin: 88 }");
    ASSERT_TRUE(row && page);
    drag.setHorizontalFlickable(row.get());
    drag.setVerticalFlickable(page.get());
    drag.setClock([this] { return now; });
    card.id = 7;
    card.title = "Carried";
  }
  std::unique_ptr<QObject> make(const QByteArray& qml) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n" + qml, QUrl());
    return std::unique_ptr<QObject>(component.create());
  }
  void moveTo(double x, double y) { drag.move({x, y}, window); }
  // The scrolling's timer fires `ms` after its previous tick.
  void tick(qint64 ms = 16) {
    now += ms;
    drag.tick();
  }
  [[nodiscard]] double rowOffset() const { return row->property("contentX").toDouble(); }
  [[nodiscard]] double pageOffset() const { return page->property("contentY").toDouble(); }

  QQmlEngine engine;
  std::unique_ptr<QObject> row;
  std::unique_ptr<QObject> page;
  KanbanDragController drag;
  KanbanCard card;
  const QSizeF window{1280, 720};
  qint64 now = 1000;
};

TEST_F(KanbanDragControllerTest, ThePointerRestingNearTheLeftEdgeScrollsTheRowToItsStartThenStops) {
  row->setProperty("contentX", 35.0);
  drag.begin(card, {400, 400});
  moveTo(30, 400);
  EXPECT_EQ(drag.horizontalScroll(), -1);
  std::vector<double> offsets;
  for (int i = 0; i < 4; ++i) {
    tick();
    offsets.push_back(rowOffset());
  }
  EXPECT_EQ(offsets, (std::vector<double>{25, 15, 5, 0})) << "10 px a tick, never below 0";
  QSignalSpy scrolled(&drag, &KanbanDragController::scrolled);
  tick();
  EXPECT_EQ(rowOffset(), 0);
  EXPECT_EQ(scrolled.size(), 0) << "at the start nothing moves";

  // The timer keeps going without movement, on the system's clock.
  drag.setClock({});
  moveTo(400, 400);
  moveTo(30, 400);
  row->setProperty("contentX", 500.0);
  QTest::qWait(200);
  EXPECT_LT(rowOffset(), 500 - 50);
  // Out of the zone it stops at once.
  moveTo(400, 400);
  EXPECT_EQ(drag.horizontalScroll(), 0);
  const double stopped = rowOffset();
  QTest::qWait(100);
  EXPECT_EQ(rowOffset(), stopped);
}

TEST_F(KanbanDragControllerTest, TheRightEdgeScrollsToTheEndAndTheSidesComeBeforeTopAndBottom) {
  drag.begin(card, {400, 400});
  row->setProperty("contentX", 745.0);
  moveTo(1250, 30);
  EXPECT_EQ(drag.horizontalScroll(), 1);
  EXPECT_EQ(drag.verticalScroll(), 0) << "the side zone wins over the top one";
  tick();
  tick();
  EXPECT_EQ(rowOffset(), 2000 - 1248) << "never beyond the end";

  moveTo(640, 700);
  EXPECT_EQ(drag.verticalScroll(), 1);
  page->setProperty("contentY", 860.0);
  tick();
  tick();
  EXPECT_EQ(pageOffset(), 1500 + 88 - 720) << "the page scrolls down to its end, its bottom margin included";
  moveTo(640, 20);
  tick();
  EXPECT_EQ(pageOffset(), 1500 + 88 - 720 - 10);
}

// A window busy drawing runs the timer late; the row still moves 10 px for every 16 ms that went by, so the speed
// is the same at any frame rate, and a stall (a machine that slept) does not fling it across the board.
TEST_F(KanbanDragControllerTest, TheScrollingFollowsTimeHoweverLateItsTicksCome) {
  struct Case {
    const char* name;
    std::vector<qint64> ticks;  // ms after the previous tick
    double moved;
  };
  const Case cases[] = {
      {"on time", {16, 16, 16}, 30},
      {"three times late", {48, 48}, 60},
      {"early and late", {8, 24, 40}, 45},
      {"one second at 20 frames a second", std::vector<qint64>(20, 50), 625},
      {"about a second at 60 frames a second", std::vector<qint64>(60, 17), 10 * 60 * 17 / 16.0},
      {"a stall moves as far as a quarter second", {5000}, 10 * 250 / 16.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row->setProperty("contentX", 0.0);
    drag.begin(card, {400, 400});
    moveTo(1250, 400);
    for (qint64 ms : c.ticks) tick(ms);
    EXPECT_NEAR(rowOffset(), c.moved, 1e-9);
    drag.cancel();
  }
  // The time counts from the moment the pointer entered the zone, not from an earlier drag's last tick.
  row->setProperty("contentX", 0.0);
  drag.begin(card, {400, 400});
  now += 3000;
  moveTo(1250, 400);
  tick();
  EXPECT_EQ(rowOffset(), 10);
}

TEST_F(KanbanDragControllerTest, TheTiltFollowsSidewaysMovementAndEndingOrCancellingPutsItBack) {
  drag.begin(card, {400, 400});
  EXPECT_TRUE(drag.active());
  EXPECT_EQ(drag.todoId(), 7);
  moveTo(410, 400);
  EXPECT_NEAR(drag.tilt(), 0.04, 1e-12);
  moveTo(410.3, 380);
  EXPECT_NEAR(drag.tilt(), 0.04, 1e-12) << "a small sideways movement leaves it";
  moveTo(30, 380);
  EXPECT_DOUBLE_EQ(drag.tilt(), -0.1);
  drag.setHover(2, 1);
  EXPECT_TRUE(drag.end());
  EXPECT_FALSE(drag.active());
  EXPECT_EQ(drag.tilt(), 0);
  EXPECT_EQ(drag.horizontalScroll(), 0) << "a drag that ends in an edge zone stops the scrolling";
  EXPECT_EQ(drag.hoverColumn(), 2) << "the release's target stays readable";
  EXPECT_FALSE(drag.end()) << "only once";

  QSignalSpy cancelled(&drag, &KanbanDragController::cancelled);
  drag.begin(card, {400, 400});
  moveTo(30, 400);
  drag.setHover(1, -1);
  drag.cancel();
  EXPECT_EQ(cancelled.size(), 1);
  EXPECT_FALSE(drag.active());
  EXPECT_EQ(drag.hoverColumn(), -1) << "a cancelled drag has no target";
  EXPECT_FALSE(drag.end()) << "and no release after it";
  const double stopped = rowOffset();
  QTest::qWait(60);
  EXPECT_EQ(rowOffset(), stopped);
}

}  // namespace
}  // namespace vellora::test
