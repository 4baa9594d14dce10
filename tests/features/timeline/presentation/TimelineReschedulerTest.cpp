#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TestHelpers.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/timeline/presentation/TimelineRescheduler.h"

namespace vellora::test {
namespace {

// The tests run with TZ=Europe/Berlin.
QDateTime at(int d, int h = 0) { return QDateTime(QDate(2025, 5, d), QTime(h, 0), Qt::LocalTime); }

using Reschedule = ScriptedTodoRepository::Reschedule;

// Task `id` moved a day on, from 10:00-12:00 on the 14th.
TimelineMove move(std::int64_t id, int day = 15) {
  Todo task;
  task.id = id;
  return {.task = task, .fromStart = at(14, 10), .fromEnd = at(14, 12), .start = at(day, 10), .end = at(day, 12)};
}

// A rescheduler writing to a scripted repository, in English.
class TimelineReschedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { rescheduler.setRepository(repository.container()->todoRepository); }

  ScriptedTodoRepository repository;
  std::shared_ptr<const AppLocalizations> english = lookupAppLocalizations(AppLocale("en"));
  TimelineRescheduler rescheduler{[this] { return english; }};
  QSignalSpy snack{&rescheduler, &TimelineRescheduler::snackChanged};
  QSignalSpy stored{&rescheduler, &TimelineRescheduler::stored};
  QSignalSpy failed{&rescheduler, &TimelineRescheduler::failed};
};

TEST_F(TimelineReschedulerTest, AStoredMoveOffersItsUndo) {
  rescheduler.reschedule(move(1));
  EXPECT_EQ(repository.rescheduled, (std::vector<Reschedule>{{1, at(15, 10), at(15, 12)}}));
  EXPECT_EQ(stored.count(), 1);
  EXPECT_EQ(failed.count(), 0);
  EXPECT_EQ(snack.count(), 1);
  EXPECT_TRUE(rescheduler.snackVisible());
  EXPECT_EQ(rescheduler.snackText(), "Dates changed");
  EXPECT_TRUE(rescheduler.snackCanUndo());
  // Undo hides the bar and writes the times from before the move; a second undo has nothing to do.
  rescheduler.undo();
  rescheduler.undo();
  EXPECT_EQ(repository.rescheduled.back(), (Reschedule{1, at(14, 10), at(14, 12)}));
  EXPECT_EQ(repository.rescheduled.size(), 2u);
  EXPECT_FALSE(rescheduler.snackVisible());
  EXPECT_EQ(snack.count(), 2);
}

TEST_F(TimelineReschedulerTest, AFailedMoveSaysSoWithoutUndo) {
  repository.writeError = "Todo 1 not found";
  rescheduler.reschedule(move(1));
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed[0][0].value<std::int64_t>(), 1);
  EXPECT_EQ(failed[0][1].toDateTime(), at(15, 10));
  EXPECT_EQ(failed[0][2].toDateTime(), at(15, 12));
  EXPECT_EQ(stored.count(), 0);
  EXPECT_EQ(rescheduler.snackText(), "The task could not be saved. Try again.");
  EXPECT_FALSE(rescheduler.snackCanUndo());
  rescheduler.undo();
  EXPECT_TRUE(rescheduler.snackVisible());
  rescheduler.dismissSnack();
  rescheduler.dismissSnack();
  EXPECT_FALSE(rescheduler.snackVisible());
  EXPECT_EQ(snack.count(), 2);
  EXPECT_EQ(repository.rescheduled.size(), 1u);

  repository.diskFull = true;
  rescheduler.reschedule(move(1));
  EXPECT_EQ(rescheduler.snackText(), "The disk is full. Free up some space, then try again.");
}

TEST_F(TimelineReschedulerTest, AFailedUndoSaysSo) {
  rescheduler.reschedule(move(1));
  repository.writeError = "disk I/O error";
  rescheduler.undo();
  ASSERT_TRUE(rescheduler.snackVisible());
  EXPECT_EQ(rescheduler.snackText(), "The task could not be saved. Try again.");
  EXPECT_FALSE(rescheduler.snackCanUndo());
}

// Whatever it says, the bar goes by itself, so that its undo cannot revert an old change later.
TEST_F(TimelineReschedulerTest, TheSnackBarGoesByItself) {
  rescheduler.setSnackShownMs(0);
  for (const std::optional<std::string>& error : {std::optional<std::string>(), std::optional<std::string>("gone")}) {
    SCOPED_TRACE(error.value_or("stored"));
    repository.writeError = error;
    rescheduler.reschedule(move(1));
    ASSERT_TRUE(rescheduler.snackVisible());
    EXPECT_TRUE(waitUntil([&] { return !rescheduler.snackVisible(); }));
  }
}

// Held (the pointer or the keyboard focus on it), the bar stays; released, it goes as it would have.
TEST_F(TimelineReschedulerTest, AHeldSnackBarStaysUntilReleased) {
  rescheduler.setSnackShownMs(0);
  rescheduler.holdSnack(true);
  rescheduler.reschedule(move(1));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(rescheduler.snackVisible());
  rescheduler.holdSnack(false);
  EXPECT_TRUE(waitUntil([&] { return !rescheduler.snackVisible(); }));
}

TEST_F(TimelineReschedulerTest, OnlyTheNewestAnswerShows) {
  repository.holdWrites = true;
  rescheduler.reschedule(move(1, 15));
  rescheduler.reschedule(move(2, 16));
  EXPECT_FALSE(rescheduler.snackVisible());
  repository.releaseWrites();
  EXPECT_TRUE(waitUntil([&] { return stored.count() == 2; }));
  // Both were stored; the bar offers to undo the second only.
  EXPECT_EQ(snack.count(), 1);
  rescheduler.undo();
  EXPECT_EQ(repository.rescheduled.back(), (Reschedule{2, at(14, 10), at(14, 12)}));
}

TEST_F(TimelineReschedulerTest, WithoutARepositoryNothingIsWritten) {
  TimelineRescheduler alone([this] { return english; });
  QSignalSpy changes(&alone, &TimelineRescheduler::snackChanged);
  alone.reschedule(move(1));
  QCoreApplication::processEvents();
  EXPECT_FALSE(alone.snackVisible());
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(repository.rescheduled.empty());
}

}  // namespace
}  // namespace vellora::test
