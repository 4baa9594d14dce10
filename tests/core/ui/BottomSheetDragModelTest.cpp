#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "core/ui/BottomSheetDragModel.h"

using namespace vellora;

namespace {

// A sheet 400 px high, dragged by a pointer whose moves are given as (milliseconds later, y).
class BottomSheetDragModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.setClock([this] { return now; });
    model.setSheetHeight(400);
  }
  struct Move {
    qint64 afterMs;
    double y;
  };
  // Drags a fresh sheet from y 500 through `moves`, rests `restMs` and releases; true when it asked to close.
  bool drag(std::initializer_list<Move> moves, qint64 restMs = 0) {
    sheet = std::make_unique<BottomSheetDragModel>();
    sheet->setClock([this] { return now; });
    sheet->setSheetHeight(400);
    QSignalSpy closed(sheet.get(), &BottomSheetDragModel::dismissRequested);
    sheet->dragStart(500);
    for (const Move& m : moves) {
      now += m.afterMs;
      sheet->dragMove(m.y);
    }
    now += restMs;
    sheet->dragEnd();
    return closed.count() > 0;
  }

  qint64 now = 10'000;
  BottomSheetDragModel model;
  QSignalSpy dismissals{&model, &BottomSheetDragModel::dismissRequested};
  std::unique_ptr<BottomSheetDragModel> sheet;
};

TEST_F(BottomSheetDragModelTest, FollowsThePointerDownwardOnly) {
  model.dragStart(500);
  model.dragMove(507);  // within the slop: still a tap
  EXPECT_FALSE(model.dragging());
  EXPECT_EQ(model.offset(), 0);
  model.dragMove(560);
  EXPECT_TRUE(model.dragging());
  EXPECT_EQ(model.offset(), 60);
  model.dragMove(450);  // above where it started: the sheet stays at rest, it never grows
  EXPECT_EQ(model.offset(), 0);
  model.dragMove(1200);  // no further than fully out
  EXPECT_EQ(model.offset(), 400);
}

TEST_F(BottomSheetDragModelTest, ReleaseClosesOrSettlesBySpeedAndDistance) {
  const struct {
    const char* name;
    std::initializer_list<Move> moves;
    qint64 restMs;
    bool closes;
  } cases[] = {
      // Slow drags (100 px/s) decide by distance: more than half of the 400 px closes.
      {"slow, a quarter down", {{500, 550}, {500, 600}}, 0, false},
      {"slow, exactly half", {{1000, 650}, {1000, 700}}, 0, false},
      {"slow, past half", {{1000, 650}, {1000, 701}}, 0, true},
      // A quick jitter within the slop is a tap: it neither moves nor flings the sheet.
      {"jitter within the slop", {{1, 507}}, 0, false},
      // 20 px in 20 ms is 1000 px/s: a fling down closes even a short drag.
      {"short fling down", {{20, 510}, {20, 530}}, 0, true},
      {"just under fling speed", {{25, 517}, {25, 534}}, 0, false},  // 680 px/s
      // Flung upward after passing half: it stays.
      {"fling up past half", {{1000, 750}, {20, 720}}, 0, false},
      // Resting more than 40 ms before letting go: no fling, the distance decides.
      {"fast then rest, short", {{20, 530}}, 41, false},
      {"fast then rest, past half", {{100, 720}}, 60, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drag(c.moves, c.restMs), c.closes);
    EXPECT_FALSE(sheet->dragging());
    if (!c.closes) {
      EXPECT_EQ(sheet->offset(), 0) << "a sheet that stays settles back";
    }
  }
}

TEST_F(BottomSheetDragModelTest, OnlyTheLastHundredMillisecondsCountTowardsTheSpeed) {
  model.dragStart(500);
  now += 50;
  model.dragMove(700);  // a fast start...
  now += 200;
  model.dragMove(710);
  now += 50;
  model.dragMove(715);  // ...then 10 px per 100 ms
  EXPECT_NEAR(model.releaseVelocity(), 100, 1e-9);
}

TEST_F(BottomSheetDragModelTest, EventsInTheSameMillisecondStillGiveAFiniteSpeed) {
  EXPECT_TRUE(drag({{0, 540}}));  // 40 px in under a millisecond is a fling, not a division by zero
}

TEST_F(BottomSheetDragModelTest, ACancelledDragSettlesBackWithoutClosing) {
  model.dragStart(500);
  now += 1000;
  model.dragMove(800);
  model.dragCancel();
  EXPECT_EQ(model.offset(), 0);
  EXPECT_FALSE(model.dragging());
  EXPECT_EQ(dismissals.count(), 0);
  model.dragEnd();  // a release after the cancel decides nothing
  EXPECT_EQ(dismissals.count(), 0);
}

}  // namespace
