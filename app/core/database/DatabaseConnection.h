#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace vellora {

// What the writer and the readers of one database share about its search index (see SearchIndex).
struct SearchIndexState {
  explicit SearchIndexState(QString indexPath) : path(std::move(indexPath)) {}
  const QString path;
  // Whether the index holds every task's title and description as the database has them: set by the writer
  // after the commit that completed it, cleared before anything that makes it untrue is committed.
  std::atomic<bool> ready{false};
  // Grows each time the writer puts a new index file in place of the old one; a reader that has the old one
  // attached attaches again.
  std::atomic<std::uint64_t> generation{1};
  // A reader found the index damaged; the writer builds it anew.
  std::atomic<bool> damaged{false};
};

// Where the database lives and how it opens; AppDatabase::openConnection gives the application's. Nothing is
// touched until the first statement runs.
class DatabaseConnection {
 public:
  // The SQLite file at `path`; the file and its folder are created (owner-only) when missing.
  [[nodiscard]] static DatabaseConnection file(QString path);
  // A database that cannot be reached: every statement fails with `message`.
  [[nodiscard]] static DatabaseConnection unavailable(QString message);

  // Runs inside each upgrade step's transaction, after the step's statements and before its version is stored;
  // a throw fails that step, which then leaves nothing of itself behind. Lets tests break an upgrade half-way.
  [[nodiscard]] DatabaseConnection withUpgradeStepHook(std::function<void(int fromVersion)> hook) &&;
  // How long a statement waits for a lock that another program holds before it fails as busy. Lets tests
  // keep that wait short.
  [[nodiscard]] DatabaseConnection withBusyTimeout(std::chrono::milliseconds timeout) &&;

  // The same database without a search index: every search reads every task.
  [[nodiscard]] DatabaseConnection withoutSearchIndex() &&;
  // Gives the connection a fresh state of the search index beside the file, which every copy of it shares: the
  // one writer and the readers of an AppDatabase. Without it (or for a database that cannot be reached) the
  // sessions keep no index.
  [[nodiscard]] DatabaseConnection withSearchIndexState() &&;
  // The file of the search index of the database at `databasePath`: "database3.sqlite" has
  // "database3.search.sqlite" beside it.
  [[nodiscard]] static QString searchIndexPath(const QString& databasePath);

  [[nodiscard]] const QString& path() const { return path_; }
  [[nodiscard]] const std::shared_ptr<SearchIndexState>& searchIndex() const { return searchIndex_; }
  [[nodiscard]] const QString& failure() const { return failure_; }
  [[nodiscard]] const std::function<void(int)>& upgradeStepHook() const { return upgradeStepHook_; }
  [[nodiscard]] std::chrono::milliseconds busyTimeout() const { return busyTimeout_; }

 private:
  DatabaseConnection() = default;

  QString path_;
  QString failure_;
  std::function<void(int)> upgradeStepHook_;
  bool wantsSearchIndex_ = true;
  std::shared_ptr<SearchIndexState> searchIndex_;
  // Long enough for an outside tool's short write to finish.
  std::chrono::milliseconds busyTimeout_{3000};
};

}  // namespace vellora
