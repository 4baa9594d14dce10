#include "core/database/AppDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <atomic>
#include <mutex>
#include <thread>

namespace vellora {

namespace {

struct DefaultStatus {
  const char* name;
  std::int64_t color;
};

// Stored exactly so, never translated; "Completed" comes last because a project's last status means done.
constexpr DefaultStatus kDefaultStatuses[] = {
    {"Pending", 0xFFFFC300},
    {"In Progress", 0xFF4FC3F7},
    {"Completed", 0xFF6BCB77},
};

}  // namespace

AppDatabase::AppDatabase(DatabaseConnection connection) : hub_(std::make_unique<WatchHub>()) {
  const auto post = [hub = hub_.get()](std::uint64_t sequence, TableSet written, TaskProjects taskProjects,
                                       std::function<void()> deliver, bool deliverAtOnce) {
    hub->post(sequence, written, std::move(taskProjects), std::move(deliver), deliverAtOnce);
  };
  // One state of the search index for the writer and the readers of this database.
  connection = std::move(connection).withSearchIndexState();
  worker_ = std::make_unique<DatabaseWorker>(connection, post);
  readers_ = std::make_unique<DatabaseReaderPool>(std::move(connection), *worker_, post);
  hub_->setWorker(worker_.get());
  hub_->setReaders(readers_.get());
}

AppDatabase::~AppDatabase() {
  readers_.reset();
  worker_.reset();
  hub_.reset();
}

void AppDatabase::close(std::chrono::milliseconds budget) {
  if (hub_->closed()) return;
  // Deliveries run their continuations here, and those may queue more work (the next step of a chain),
  // which still gets done while the budget lasts.
  const QDeadlineTimer deadline(budget);
  while (!hub_->idle() && !deadline.hasExpired()) {
    QCoreApplication::sendPostedEvents();
    if (!hub_->idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  hub_->close();
  // Each runs what is still queued, then closes its connections; the readers first, as their reads may wait
  // for the worker's jobs.
  readers_.reset();
  worker_.reset();
  hub_->setReaders(nullptr);
  hub_->setWorker(nullptr);
  // Each round delivers results whose continuations may post further events; new jobs now fail at once, so
  // this ends after a few rounds.
  for (int round = 0; round < 16 && !hub_->idle(); ++round) QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
}

void AppDatabase::resolveAtOnceFor(const QThread* thread) {
  if (thread == nullptr || resolvesAtOnce(thread)) return;
  for (auto& slot : atOnceThreads_) {
    const QThread* empty = nullptr;
    if (slot.compare_exchange_strong(empty, thread)) return;
  }
}

void AppDatabase::stopResolvingAtOnceFor(const QThread* thread) {
  for (auto& slot : atOnceThreads_) {
    const QThread* named = thread;
    slot.compare_exchange_strong(named, nullptr);
  }
}

QFuture<void> AppDatabase::releaseMemory() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> released = promise->future();
  if (hub_->closed()) {
    promise->finish();
    return released;
  }
  // The worker's connection and the readers' release at the same time; whichever ends last resolves.
  auto pending = std::make_shared<std::atomic<int>>(2);
  auto releasedOne = [promise, pending] {
    if (pending->fetch_sub(1) == 1) promise->finish();
  };
  readers_->releaseMemory(releasedOne);
  hub_->submit(makeDatabaseJob([releasedOne](DbSession& db) -> std::function<void()> {
    db.releaseMemory();
    releasedOne();
    return [] {};
  }));
  return released;
}

DatabaseConnection AppDatabase::openConnection() {
  // SQLite's temporary folder is a process-wide setting of the library, made once before any worker uses it.
  static std::once_flag once;
  static bool haveTemporaryFolder = false;
  std::call_once(once, [] {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (folder.isEmpty()) return;
    sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
    haveTemporaryFolder = sqlite3_temp_directory != nullptr;
  });
  if (!haveTemporaryFolder) return DatabaseConnection::unavailable(QStringLiteral("Unable to get temporary directory"));
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) {
    return DatabaseConnection::unavailable(QStringLiteral("Unable to get application support directory"));
  }
  return DatabaseConnection::file(QDir(folder).filePath(QStringLiteral("database3.sqlite")));
}

QFuture<void> AppDatabase::createDefaultStatuses(std::int64_t projectId) {
  return run([projectId](DbSession& db) { insertDefaultStatuses(db, projectId); });
}

void AppDatabase::insertDefaultStatuses(DbSession& db, std::int64_t projectId) {
  for (const DefaultStatus& status : kDefaultStatuses) {
    auto row = TodoStatusCompanion::insert(QString::fromUtf8(status.name));
    row.color = status.color;
    row.projectId = projectId;
    db.insert(TodoStatus{}, row);
  }
}

QFuture<void> AppDatabase::resetDb() {
  return transaction([](DbSession& db) {
    for (const TableInfo* table : schema::kAllTables) db.removeRows(*table, {}, {});
    db.execute("DELETE FROM sqlite_sequence");
  });
}

}  // namespace vellora
