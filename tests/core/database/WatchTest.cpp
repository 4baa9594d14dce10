#include <QSignalSpy>
#include <atomic>
#include <semaphore>

#include "DatabaseFixture.h"

using namespace vellora;
using namespace vellora::test;

namespace {

QDateTime at(int hour) { return QDateTime(QDate(2024, 5, 3), QTime(hour, 0), Qt::LocalTime); }

TodosCompanion task(const char* title) { return TodosCompanion::insert(title, at(8), at(9)); }

// Holds one load of a watch on the worker, so that a test can submit jobs while that load runs.
struct LoadGate {
  std::atomic<int> loads = 0;
  std::atomic<bool> holdNext = false;
  std::binary_semaphore entered{0};
  std::binary_semaphore release{0};

  // Called by the watch's query on the worker.
  void pass() {
    ++loads;
    if (holdNext.exchange(false)) {
      entered.release();
      release.acquire();
    }
  }
  // Spins the UI loop until the next load has started and is held.
  bool waitUntilHeld() {
    return waitUntil([&] { return entered.try_acquire(); });
  }
};

class WatchFixture : public DatabaseFixture {
 protected:
  // Every job submitted before this one has ended and been announced to the watches.
  void settle() {
    run([](DbSession&) {});
  }
};

struct WriteCase {
  const char* name;
  std::function<QFuture<void>(AppDatabase&)> write;
  bool reloads;
};

class WatchReloadTest : public WatchFixture, public ::testing::WithParamInterface<WriteCase> {};

// The watch reads todos and todo_todo_table; task 1 exists.
TEST_P(WatchReloadTest, ReloadsOnlyAfterJobsThatWroteItsTables) {
  run([](DbSession& s) { s.insert(Todos{}, task("first")); });
  auto watch = db().watch({Todos{}, TodoTodoTable{}}, [](DbSession& s) { return s.select(Todos{}); });
  QSignalSpy results(watch.get(), &WatchBase::resultReady);
  ASSERT_TRUE(waitUntil([&] { return results.count() == 1; }));
  ASSERT_EQ(watch->value()->size(), 1u);

  (void)failure(GetParam().write(db()));
  settle();
  EXPECT_EQ(watch->loadCount(), GetParam().reloads ? 2 : 1);
  ASSERT_TRUE(waitUntil([&] { return results.count() == watch->loadCount(); }));
}

std::function<QFuture<void>(AppDatabase&)> inTransaction(std::function<void(DbSession&)> body) {
  return [body](AppDatabase& db) { return db.transaction(body); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchReloadTest,
    ::testing::Values(
        WriteCase{"Insert", inTransaction([](DbSession& s) { s.insert(Todos{}, task("second")); }), true},
        WriteCase{"InsertIntoTheOtherTable",
                  inTransaction([](DbSession& s) { s.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(1, 2)); }),
                  true},
        WriteCase{"IgnoredInsert", inTransaction([](DbSession& s) {
                    TodosCompanion row = task("again");
                    row.id = 1;
                    s.insertOrIgnore(Todos{}, row);
                  }),
                  true},
        WriteCase{"UpdateOfOneRow",
                  inTransaction([](DbSession& s) { s.update(Todos{}, TodosCompanion{.position = 3}, "\"id\" = 1"); }),
                  true},
        WriteCase{"UpdateOfNoRow",
                  inTransaction([](DbSession& s) { s.update(Todos{}, TodosCompanion{.position = 3}, "\"id\" = 7"); }),
                  false},
        WriteCase{"DeleteOfOneRow", inTransaction([](DbSession& s) { s.remove(Todos{}, "\"id\" = 1"); }), true},
        WriteCase{"DeleteOfNoRow", inTransaction([](DbSession& s) { s.remove(Todos{}, "\"id\" = 7"); }), false},
        WriteCase{"CustomStatement", inTransaction([](DbSession& s) { s.execute("DELETE FROM todos"); }), false},
        WriteCase{"AnotherTable",
                  inTransaction([](DbSession& s) { s.insert(Projects{}, ProjectsCompanion::insert("P")); }), false},
        WriteCase{"RolledBackInsert", inTransaction([](DbSession& s) {
                    s.insert(Todos{}, task("undone"));
                    throw std::runtime_error("Failed to create todo");
                  }),
                  true},
        WriteCase{"RefusedInsert", inTransaction([](DbSession& s) { s.insert(Todos{}, task("")); }), false},
        WriteCase{"Reset", [](AppDatabase& db) { return db.resetDb(); }, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WatchFixture, WritesDuringALoadLeadToExactlyOneMoreLoad) {
  LoadGate gate;
  auto watch = db().watch({Todos{}}, [&](DbSession& s) {
    gate.pass();
    return s.select(Todos{}).size();
  });
  QSignalSpy results(watch.get(), &WatchBase::resultReady);
  ASSERT_TRUE(waitUntil([&] { return results.count() == 1; }));

  gate.holdNext = true;
  QList<QFuture<std::int64_t>> writes{db().run([](DbSession& s) { return s.insert(Todos{}, task("trigger")); })};
  ASSERT_TRUE(gate.waitUntilHeld());  // the second load now runs
  for (int i = 0; i < 5; ++i) {
    writes.append(db().run([](DbSession& s) { return s.insert(Todos{}, task("meanwhile")); }));
  }
  gate.release.release();
  for (auto& w : writes) await(w);
  settle();

  EXPECT_EQ(watch->loadCount(), 3);
  ASSERT_TRUE(waitUntil([&] { return results.count() == 3; }));
  EXPECT_EQ(watch->value(), 6u);
  settle();
  EXPECT_EQ(results.count(), 3);
}

TEST_F(WatchFixture, AFailedLoadIsReportedAndTheWatchCarriesOn) {
  std::atomic<bool> failNext = false;
  auto watch = db().watch({Projects{}}, [&](DbSession& s) {
    if (failNext.exchange(false)) throw DatabaseError("disk I/O error");
    return s.select(Projects{}).size();
  });
  QSignalSpy results(watch.get(), &WatchBase::resultReady);
  QSignalSpy errors(watch.get(), &WatchBase::errorOccurred);
  ASSERT_TRUE(waitUntil([&] { return results.count() == 1; }));

  failNext = true;
  run([](DbSession& s) { s.insert(Projects{}, ProjectsCompanion::insert("A")); });
  ASSERT_TRUE(waitUntil([&] { return errors.count() == 1; }));
  EXPECT_EQ(errors.at(0).at(0).toString(), "disk I/O error");
  EXPECT_EQ(watch->value(), 0u);

  run([](DbSession& s) { s.insert(Projects{}, ProjectsCompanion::insert("B")); });
  ASSERT_TRUE(waitUntil([&] { return results.count() == 2; }));
  EXPECT_EQ(watch->value(), 2u);
}

TEST_F(WatchFixture, DestroyingTheWatchStopsIt) {
  LoadGate gate;
  auto watch = db().watch({Projects{}}, [&](DbSession& s) {
    gate.pass();
    return s.select(Projects{}).size();
  });
  QSignalSpy results(watch.get(), &WatchBase::resultReady);
  ASSERT_TRUE(waitUntil([&] { return results.count() == 1; }));

  gate.holdNext = true;
  run([](DbSession& s) { s.insert(Projects{}, ProjectsCompanion::insert("A")); });
  ASSERT_TRUE(gate.waitUntilHeld());
  watch.reset();  // while its load runs: the result goes nowhere
  gate.release.release();
  run([](DbSession& s) { s.insert(Projects{}, ProjectsCompanion::insert("B")); });
  settle();
  EXPECT_EQ(gate.loads, 2);
}

}  // namespace
