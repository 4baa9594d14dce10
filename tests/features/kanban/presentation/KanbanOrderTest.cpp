/*
 * Checks the board's pure rules with plain values, so no window, QML or database is involved. The
 * first tests feed tasks and statuses to KanbanOrder and compare the resulting columns, then the
 * id order after a drop. The rest cover the arithmetic of a drag: the card's tilt, the edge zones
 * that start scrolling, and the length of one scroll step. Most tests loop over a table of cases
 * and print the case's name or input on failure.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "TaskRow.h"
#include "features/kanban/presentation/KanbanDragMotion.h"
#include "features/kanban/presentation/KanbanOrder.h"

namespace vellora {
namespace {

Todo task(std::int64_t id, std::optional<std::int64_t> statusId, std::int64_t position) {
  return test::TaskRow(id).titled(QStringLiteral("T%1").arg(id)).inStatus(statusId).at(position);
}

TodoStatusData status(std::int64_t id, const char* name, std::int64_t color = 0xFF2196F3) {
  return {id, QString::fromLatin1(name), color, 1};
}

// Each column as "Title: id id id".
QStringList shown(const std::vector<Todo>& todos, const std::vector<TodoStatusData>& statuses) {
  QStringList columns;
  for (const KanbanColumnLayout& column : KanbanOrder::arrange(todos, statuses)) {
    QStringList ids;
    for (std::size_t task : column.tasks) ids << QString::number(todos[task].id);
    columns << column.title + ": " + ids.join(' ');
  }
  return columns;
}

TEST(KanbanOrderTest, ArrangesTasksIntoNoStatusThenTheStatusesInTheirOrder) {
  // The ids are out of numeric order, so columns sorted by id would come out as Doing, Pending,
  // Done and fail.
  const std::vector<TodoStatusData> statuses{status(7, "Pending"), status(3, "Doing"), status(9, "Done")};
  struct Case {
    const char* name;
    std::vector<Todo> todos;
    std::vector<TodoStatusData> statuses;
    QStringList columns;
  };
  // In the first case tasks 1 and 3 share position 2, and the higher id 3 goes first, giving 2 4 3
  // 1. A task whose status is not in the list is left out altogether; it does not fall back to No
  // Status.
  const std::vector<Case> cases{
      {"by position, then the higher id first",
       {task(1, 7, 2), task(2, 7, 0), task(3, 7, 2), task(4, 7, 1)},
       statuses,
       {"No Status: ", "Pending: 2 4 3 1", "Doing: ", "Done: "}},
      {"columns follow the status list, not the ids",
       {task(1, 9, 0), task(2, 3, 0), task(3, std::nullopt, 0), task(4, 7, 0)},
       statuses,
       {"No Status: 3", "Pending: 4", "Doing: 2", "Done: 1"}},
      {"a status that is not the project's has no column",
       {task(1, 42, 0), task(2, std::nullopt, 5), task(3, std::nullopt, 1)},
       statuses,
       {"No Status: 3 2", "Pending: ", "Doing: ", "Done: "}},
      {"no statuses: only No Status", {task(1, 7, 0), task(2, std::nullopt, 0)}, {}, {"No Status: 2"}},
      {"nothing at all", {}, {}, {"No Status: "}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.todos, c.statuses), c.columns) << c.name;
}

TEST(KanbanOrderTest, ColumnsCarryTheirStatusNameAndColour) {
  const std::vector<KanbanColumnLayout> columns = KanbanOrder::arrange({}, {status(5, "Review", 0x80FF9800)});
  // Stops here on a wrong size, because the lines below index both columns.
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].statusId, std::nullopt);
  EXPECT_EQ(columns[0].color, std::nullopt);
  EXPECT_EQ(columns[1].statusId, 5);
  EXPECT_EQ(columns[1].title, "Review");
  // The alpha byte 0x80 must survive the narrowing from the 64-bit stored colour to QRgb.
  EXPECT_EQ(columns[1].color, QRgb(0x80FF9800));
}

TEST(KanbanOrderTest, ADropPutsTheTaskBeforeTheCardItWasReleasedOverOrLast) {
  // A = 1, B = 2, C = 3; P = 10, Q = 11.
  struct Case {
    const char* name;
    std::vector<std::int64_t> column;
    std::int64_t dropped;
    // An index into `column` as it stands before the drop, the dropped card still included.
    std::size_t target;
    std::vector<std::int64_t> order;
  };
  // When the card comes from the same column, taking it out shifts the later ones. For A over C,
  // target 2 is C; without A, C sits at index 1, so A goes in there and gives 2 1 3. A card from
  // another column shifts nothing.
  const std::vector<Case> cases{
      {"A over C", {1, 2, 3}, 1, 2, {2, 1, 3}},
      {"C over A", {1, 2, 3}, 3, 0, {3, 1, 2}},
      {"B over the free part", {1, 2, 3}, 2, 3, {1, 3, 2}},
      {"A over B keeps the order", {1, 2, 3}, 1, 1, {1, 2, 3}},
      {"A over its own slot keeps the order", {1, 2, 3}, 1, 0, {1, 2, 3}},
      {"A over Q of another column", {10, 11}, 1, 1, {10, 1, 11}},
      {"A over the free part of another column", {10, 11}, 1, 2, {10, 11, 1}},
      {"an empty column", {}, 1, 0, {1}},
      {"a target past the end goes last", {10, 11}, 1, 9, {10, 11, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(KanbanOrder::dropOrder(c.column, c.dropped, c.target), c.order) << c.name;
}

TEST(KanbanDragMotionTest, TheTiltLeansWithSidewaysMovementWithinBounds) {
  struct Case {
    double tilt;
    double dx;
    double next;
  };
  // Each pixel adds 0.004, so 0.04 with -5 gives 0.02. Movement under half a pixel is ignored,
  // while exactly 0.5 counts. The result is held within 0.1 either way: 0.09 with 10 would be 0.13
  // and stops at 0.1.
  const std::vector<Case> cases{
      {0, 10, 0.04},   {0.04, -5, 0.02}, {0, 0.4, 0},        {0.03, -0.49, 0.03},
      {0, 0.5, 0.002}, {0.09, 10, 0.1},  {-0.09, -10, -0.1}, {0.1, 100, 0.1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(KanbanDragMotion::nextTilt(c.tilt, c.dx), c.next, 1e-12) << c.tilt << " + " << c.dx;
}

TEST(KanbanDragMotionTest, EdgeZonesScrollTheSidesFirstThenTopAndBottom) {
  const QSizeF window(1280, 720);
  using Scroll = KanbanDragMotion::EdgeScroll;
  struct Case {
    QPointF pointer;
    Scroll scroll;
  };
  // The zones are 72 px deep and exclude their inner border: 71.9 scrolls but 72 does not, and on
  // the right 1280 - 72 = 1208 is still outside. In a corner only the side scrolls.
  const std::vector<Case> cases{
      {{30, 400}, {-1, 0}}, {{71.9, 400}, {-1, 0}}, {{72, 400}, {0, 0}},  {{1208, 400}, {0, 0}}, {{1209, 400}, {1, 0}},
      {{640, 30}, {0, -1}}, {{640, 690}, {0, 1}},   {{640, 360}, {0, 0}}, {{30, 30}, {-1, 0}},   {{1250, 700}, {1, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KanbanDragMotion::edgeScroll(c.pointer, window), c.scroll) << c.pointer.x() << "," << c.pointer.y();
}

TEST(KanbanDragMotionTest, AScrollStepMovesTenPixelsAndStopsAtEitherEnd) {
  // The arguments are the current offset, the direction and the largest offset.
  EXPECT_EQ(KanbanDragMotion::scrollStep(35, -1, 500), 25);
  EXPECT_EQ(KanbanDragMotion::scrollStep(5, -1, 500), 0);
  EXPECT_EQ(KanbanDragMotion::scrollStep(0, -1, 500), 0);
  EXPECT_EQ(KanbanDragMotion::scrollStep(485, 1, 500), 495);
  // A full step would reach 505, so it is cut short at the end.
  EXPECT_EQ(KanbanDragMotion::scrollStep(495, 1, 500), 500);
  EXPECT_EQ(KanbanDragMotion::scrollStep(500, 1, 500), 500);
  EXPECT_EQ(KanbanDragMotion::scrollStep(0, 1, -20), 0) << "content narrower than the view does not scroll";
}

}  // namespace
}  // namespace vellora
