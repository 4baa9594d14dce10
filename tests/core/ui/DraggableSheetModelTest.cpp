#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <memory>

#include "core/ui/DraggableSheetModel.h"

using namespace vellora;

namespace {

// A sheet over 1000 px (0.5 to 0.95 of it, opening at 0.9), dragged by a pointer whose moves are given as
// (milliseconds later, y) from a press at y 500.
class DraggableSheetModelTest : public ::testing::Test {
 protected:
  struct Move {
    qint64 afterMs;
    double y;
  };
  struct Outcome {
    bool dismissed = false;
    double extent = 0;
    double scroll = 0;
    // The speed handed to the list; 0: none.
    double flung = 0;
  };
  // A fresh sheet whose list (when `overList`) is scrolled `scroll` px of `range`.
  std::unique_ptr<DraggableSheetModel> makeSheet(double range = 0, double scroll = 0) {
    auto sheet = std::make_unique<DraggableSheetModel>();
    sheet->setClock([this] { return now; });
    sheet->setAvailableHeight(1000);
    sheet->setScrollRange(range);
    sheet->setScrollPosition(scroll);
    return sheet;
  }
  Outcome drag(bool overList, double range, double scroll, std::initializer_list<Move> moves, qint64 restMs) {
    auto sheet = makeSheet(range, scroll);
    QSignalSpy dismissed(sheet.get(), &DraggableSheetModel::dismissRequested);
    QSignalSpy flung(sheet.get(), &DraggableSheetModel::scrollFlung);
    sheet->dragStart(500, overList);
    for (const Move& m : moves) {
      now += m.afterMs;
      sheet->dragMove(m.y);
    }
    now += restMs;
    sheet->dragEnd();
    EXPECT_FALSE(sheet->dragging());
    return {dismissed.count() > 0, sheet->extent(), sheet->scrollPosition(),
            flung.isEmpty() ? 0 : flung.first().first().toDouble()};
  }

  qint64 now = 10'000;
};

TEST_F(DraggableSheetModelTest, ReleaseClosesSettlesOrStaysWhereLetGo) {
  const struct {
    const char* name;
    bool overList;
    double range;
    double scroll;
    std::initializer_list<Move> moves;
    qint64 restMs;
    Outcome expected;
  } cases[] = {
      // Slow drags (200 px/s or less) leave the sheet where they let it go, between its extents.
      {"a jitter within the slop is a tap", false, 0, 0, {{1, 507}}, 0, {false, 0.9, 0, 0}},
      {"up on the header stops at the maximum", false, 1000, 0, {{500, 450}, {500, 300}}, 0, {false, 0.95, 0, 0}},
      {"up on the list grows the sheet, then scrolls",
       true,
       1000,
       0,
       {{500, 450}, {500, 300}},
       0,
       {false, 0.95, 150, 0}},
      {"up on a short list scrolls no further than its end",
       true,
       100,
       0,
       {{500, 450}, {500, 300}},
       0,
       {false, 0.95, 100, 0}},
      {"down and let go stays there", false, 0, 0, {{500, 600}, {500, 700}}, 0, {false, 0.7, 0, 0}},
      {"down on a scrolled list scrolls it back, then shrinks",
       true,
       1000,
       50,
       {{500, 600}, {500, 700}},
       0,
       {false, 0.75, 0, 0}},
      {"below the minimum closes", false, 0, 0, {{500, 700}, {500, 950}}, 0, {true, 0.45, 0, 0}},
      // Releases faster than 700 px/s.
      {"a short fling down closes", false, 0, 0, {{20, 510}, {20, 530}}, 0, {true, 0.87, 0, 0}},
      {"a fling down on a scrolled list goes on in the list",
       true,
       1000,
       500,
       {{20, 510}, {20, 530}},
       0,
       {false, 0.9, 470, 750}},
      {"a fling up below the maximum grows to it", false, 0, 0, {{20, 490}, {20, 470}}, 0, {false, 0.95, 0, 0}},
      {"a fling up at the maximum goes on in the list",
       true,
       1000,
       0,
       {{20, 440}, {20, 400}},
       0,
       {false, 0.95, 50, -2500}},
      {"a fling up from below the minimum settles at it", false, 0, 0, {{1000, 950}, {20, 920}}, 0, {false, 0.5, 0, 0}},
      // Resting more than 40 ms before letting go is no fling.
      {"fast down then rest stays", false, 0, 0, {{20, 530}}, 41, {false, 0.87, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = drag(c.overList, c.range, c.scroll, c.moves, c.restMs);
    EXPECT_EQ(outcome.dismissed, c.expected.dismissed);
    EXPECT_NEAR(outcome.extent, c.expected.extent, 1e-9);
    EXPECT_NEAR(outcome.scroll, c.expected.scroll, 1e-9);
    EXPECT_NEAR(outcome.flung, c.expected.flung, 1e-6);
  }
}

TEST_F(DraggableSheetModelTest, BelowItsMinimumTheSheetKeepsItsHeightAndIsDrawnLower) {
  auto sheet = makeSheet();
  EXPECT_EQ(sheet->sheetHeight(), 900);
  EXPECT_EQ(sheet->dragOffset(), 0);
  sheet->dragStart(500);
  now += 1000;
  sheet->dragMove(1100);  // 600 px down: 0.3 of the height, 0.2 below the minimum
  EXPECT_TRUE(sheet->dragging());
  EXPECT_NEAR(sheet->extent(), 0.3, 1e-9);
  EXPECT_NEAR(sheet->sheetHeight(), 500, 1e-9);
  EXPECT_NEAR(sheet->dragOffset(), 200, 1e-9);
  now += 1000;
  sheet->dragMove(1800);  // never past the bottom
  EXPECT_EQ(sheet->extent(), 0);

  // Taken away, the drag decides nothing: the sheet goes back within its extents and stays open.
  QSignalSpy dismissed(sheet.get(), &DraggableSheetModel::dismissRequested);
  sheet->dragCancel();
  sheet->dragEnd();
  EXPECT_EQ(sheet->extent(), 0.5);
  EXPECT_FALSE(sheet->dragging());
  EXPECT_EQ(dismissed.count(), 0);
}

TEST_F(DraggableSheetModelTest, TheInitialExtentPlacesTheSheetUntilTheFirstDrag) {
  auto sheet = makeSheet();
  QSignalSpy moved(sheet.get(), &DraggableSheetModel::extentChanged);
  sheet->setInitialExtent(0.6);
  EXPECT_EQ(sheet->extent(), 0.6);
  sheet->setAvailableHeight(500);  // the window resized: the sheet keeps its share
  EXPECT_EQ(sheet->sheetHeight(), 300);
  EXPECT_EQ(moved.count(), 2);

  sheet->dragStart(300);
  now += 1000;
  sheet->dragMove(250);
  sheet->dragEnd();
  EXPECT_NEAR(sheet->extent(), 0.7, 1e-9);
  sheet->setInitialExtent(0.9);  // dragged once, the user's extent stays
  EXPECT_NEAR(sheet->extent(), 0.7, 1e-9);
}

TEST_F(DraggableSheetModelTest, TheListStaysWithinItsRangeAsTheWheelScrollsAndTheRangeShrinks) {
  auto sheet = makeSheet(300, 0);
  // At 200 px the list can scroll only 150 px (a taller sheet, fewer rows): it shows its end, not a gap below.
  const struct {
    double wheel;
    double range;
    double position;
  } steps[] = {{-60, 300, 0}, {120, 300, 120}, {240, 300, 300}, {-100, 300, 200},
               {0, 150, 150}, {0, 400, 150},   {500, 400, 400}};
  for (const auto& step : steps) {
    sheet->setScrollRange(step.range);
    sheet->scrollBy(step.wheel);
    EXPECT_EQ(sheet->scrollPosition(), step.position) << step.wheel << " in " << step.range;
  }
  EXPECT_NEAR(sheet->extent(), 0.9, 1e-9) << "the wheel never moves the sheet";
}

}  // namespace
