#include <QSignalSpy>
#include <QThread>
#include <array>
#include <atomic>
#include <semaphore>
#include <set>

#include "DatabaseFixture.h"

using namespace vellora;
using namespace vellora::test;

namespace {

std::size_t projectCount(DbSession& s) { return s.select(Projects{}).size(); }

std::int64_t insertProject(DbSession& s) { return s.insert(Projects{}, ProjectsCompanion::insert("P")); }

// Holds a read on its reader until the test lets it go, and lets it go at the latest when the test ends, so
// that a failing test does not leave a reader waiting.
struct ReadGate {
  std::binary_semaphore entered{0};
  std::binary_semaphore release{0};
  std::atomic<bool> released = false;

  // Called by the read on its reader.
  void hold() {
    entered.release();
    release.acquire();
  }
  bool waitUntilHeld() {
    return waitUntil([&] { return entered.try_acquire(); });
  }
  void open() {
    if (!released.exchange(true)) release.release();
  }
  ~ReadGate() { open(); }
};

class DatabaseReaderPoolTest : public DatabaseFixture {};

TEST_F(DatabaseReaderPoolTest, ASlowReadHoldsUpNeitherWritesNorOtherReads) {
  run(insertProject);
  ReadGate gate;
  const auto slow = db().read([&gate](DbSession& s) {
    gate.hold();
    return projectCount(s);
  });
  ASSERT_TRUE(gate.waitUntilHeld());

  const auto write = db().run(insertProject);
  const auto transaction = db().transaction([](DbSession& s) { return insertProject(s); });
  const auto otherRead = db().read(projectCount);
  EXPECT_TRUE(waitUntil([&] { return write.isFinished() && transaction.isFinished() && otherRead.isFinished(); }))
      << "a write, a transaction or a read waited for the held read";
  EXPECT_FALSE(slow.isFinished());

  gate.open();
  EXPECT_EQ(await(otherRead), 3u) << "a read sees the writes submitted before it";
  EXPECT_EQ(await(slow), 1u) << "the held read sees none of the writes submitted after it";
  EXPECT_EQ(run(projectCount), 3u);
}

TEST_F(DatabaseReaderPoolTest, ReadsSeeExactlyTheWritesSubmittedBeforeThemAndRunBesideTheWorker) {
  // The very first job is a read: it waits for the file's creation, which it then reads.
  EXPECT_EQ(await(db().read(projectCount)), 0u);

  QThread* worker = nullptr;
  std::mutex mutex;
  std::set<QThread*> readers;
  QList<QFuture<std::size_t>> reads;
  for (int i = 0; i < 40; ++i) {
    db().run([&worker](DbSession& s) {
      worker = QThread::currentThread();
      return insertProject(s);
    });
    reads.append(db().read([&](DbSession& s) {
      std::lock_guard lock(mutex);
      readers.insert(QThread::currentThread());
      return projectCount(s);
    }));
  }
  for (int i = 0; i < reads.size(); ++i) {
    EXPECT_EQ(await(reads[i]), static_cast<std::size_t>(i + 1)) << "read " << i;
  }
  // Reads that find every reader busy queue on the worker.
  readers.erase(worker);
  EXPECT_GE(readers.size(), 1u);
  EXPECT_LE(readers.size(), DatabaseReaderPool::kReaders);
}

TEST_F(DatabaseReaderPoolTest, AReadWritesNothingAndTellsNoWatch) {
  const auto write = [](DbSession& s) { return insertProject(s); };
  // Before the file is open the read goes through the worker's connection, afterwards through a reader's:
  // both refuse alike.
  const std::string refused = failure(db().read(write));
  EXPECT_NE(refused.find("attempt to write a readonly database"), std::string::npos) << refused;
  const auto watch = db().watch({AppDatabase::projects()}, projectCount);
  ASSERT_TRUE(waitUntil([&] { return watch->value().has_value(); }));
  EXPECT_EQ(failure(db().read(write)), refused);
  run([](DbSession&) {});  // a load that a write would have started has ended by now
  EXPECT_EQ(watch->loadCount(), 1);
  EXPECT_EQ(run(write), 1) << "the worker's connection writes again after a refused read";
}

TEST_F(DatabaseReaderPoolTest, CloseRunsTheQueuedReadsAndRefusesLaterOnes) {
  run(insertProject);
  QList<QFuture<std::size_t>> reads;
  for (int i = 0; i < 12; ++i) {
    reads.append(db().read([](DbSession& s) {
      QThread::msleep(5);
      return projectCount(s);
    }));
  }
  db().close();
  for (const auto& read : reads) {
    ASSERT_TRUE(read.isFinished());
    EXPECT_EQ(read.result(), 1u);
  }
  EXPECT_EQ(failure(db().read(projectCount)), "The database is closed");
}

TEST_F(DatabaseReaderPoolTest, ReleasingMemoryEmptiesThePageCacheOfTheWorkerAndOfEveryReader) {
  // About 1.5 MB of rows, which each connection that reads them all keeps in its page cache (2 MB at most).
  run([](DbSession& s) {
    s.transaction([&] {
      for (int i = 0; i < 6000; ++i) s.insert(Projects{}, ProjectsCompanion::insert(QString(250, QChar('a' + i % 26))));
    });
  });
  run(projectCount);
  std::array<ReadGate, DatabaseReaderPool::kReaders> gates;
  QList<QFuture<std::size_t>> reads;
  for (ReadGate& gate : gates) {
    reads.append(db().read([&gate](DbSession& s) {
      const std::size_t count = projectCount(s);
      gate.hold();
      return count;
    }));
  }
  for (ReadGate& gate : gates) ASSERT_TRUE(gate.waitUntilHeld()) << "every reader holds a read at once";
  for (ReadGate& gate : gates) gate.open();
  for (const auto& read : reads) EXPECT_EQ(await(read), 6000u);

  const sqlite3_int64 cached = sqlite3_memory_used();
  const auto released = db().releaseMemory();
  ASSERT_TRUE(waitUntil([&] { return released.isFinished(); }));
  const sqlite3_int64 freed = cached - sqlite3_memory_used();
  constexpr sqlite3_int64 kOneCache = 1'400'000;
  EXPECT_GE(freed, (1 + static_cast<sqlite3_int64>(DatabaseReaderPool::kReaders)) * kOneCache)
      << "freed " << freed << " bytes: a connection kept its pages";

  EXPECT_EQ(await(db().read(projectCount)), 6000u) << "a reader reads again after the release";
  EXPECT_EQ(run(projectCount), 6000u);
  db().close();
  EXPECT_TRUE(db().releaseMemory().isFinished()) << "a closed database has nothing to release";
}

}  // namespace
