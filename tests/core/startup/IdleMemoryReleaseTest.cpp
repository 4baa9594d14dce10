/*
 * Drives the idle release with a hand-fired timer, so quiet periods pass without real waiting.
 * Database jobs and endpoint requests must arm the timer, while the job that the release itself
 * runs must leave it unarmed.
 */
#include <QSignalSpy>

#include "DatabaseFixture.h"
#include "core/startup/IdleMemoryRelease.h"
#include "fakes/ManualQuietTimer.h"

using namespace vellora;
using namespace vellora::test;

namespace {

std::size_t projectCount(DbSession& s) { return s.select(Projects{}).size(); }

class IdleMemoryReleaseTest : public DatabaseFixture {};

TEST_F(IdleMemoryReleaseTest, DatabaseJobsAndRequestsArmItAndItsOwnReleaseDoesNot) {
  ManualQuietTimer::State timer;
  IdleMemoryRelease release(db(), std::make_unique<ManualQuietTimer>(timer));
  QSignalSpy released(&release, &IdleMemoryRelease::released);
  EXPECT_FALSE(timer.active);

  // Both jobs are started before either is awaited, one through run and one through read.
  const auto jobs = {db().run(projectCount), db().read(projectCount)};
  for (const auto& job : jobs) EXPECT_EQ(await(job), 0u);
  EXPECT_TRUE(timer.active) << "database jobs are activity";
  EXPECT_EQ(timer.after, IdleMemoryRelease::kQuiet);

  timer.fire();  // the read came within the period that the first job began: one more
  EXPECT_TRUE(timer.active);
  EXPECT_EQ(released.count(), 0);
  timer.fire();
  ASSERT_TRUE(released.wait(5000));
  EXPECT_FALSE(timer.active) << "the release's own database job counted as activity: it would never stop";

  // activity() hands out a callable; the second pair of parentheses is what reports the request.
  release.activity()();  // a request on the endpoint
  EXPECT_TRUE(timer.active);
  timer.fire();
  // wait() needs a new signal, so the count of 2 covers both releases.
  ASSERT_TRUE(released.wait(5000));
  EXPECT_EQ(released.count(), 2);
}

}  // namespace
