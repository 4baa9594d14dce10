#pragma once

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>

#include "core/analytics/BaseAnalytics.h"
#include "core/database/AppDatabase.h"
#include "core/utils/Futures.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/notification/data/NotificationService.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/todo/data/TodoRepositoryImpl.h"

namespace vellora::bench {

// How TaskDatabase lays out the tasks it adds.
struct TaskShape {
  // All tasks in the project's first status (one kanban column) instead of spread over its statuses in turn.
  bool oneStatus = false;
  // The span the start times are spread over evenly from today at 08:00; without it they are half an hour apart.
  std::optional<std::chrono::hours> spread;
  // The first `chained` tasks are related in chains of `chainLength`, each task to the one before it, with the
  // goal of each chain kept as the task repository keeps it; a chainLength below 2 relates none.
  int chainLength = 0;
  int chained = 0;
};

// The application's task and project repositories over one database file, without reminders or analytics, so
// the endpoint can be run and measured over real storage without the window.
class TaskDatabase {
 public:
  // Opens (creating when needed) the database at `path`, or a fresh file in a temporary folder when `path` is
  // empty; the temporary folder goes when this object does.
  explicit TaskDatabase(const QString& path);

  // Makes sure a project exists (creating "Inbox" with its default statuses when there is none), then adds
  // `count` tasks to the first project in one transaction, spread over its statuses. Returns that project's id.
  // Waits on the calling thread's event loop.
  std::int64_t seed(int count);
  // As seed(), with the tasks laid out as `shape` says.
  std::int64_t seed(int count, const TaskShape& shape);
  // Adds a project named `name` holding `count` tasks like seed()'s; returns its id. Waits like seed().
  std::int64_t seedProject(const QString& name, int count);
  // Adds a project of its own holding `count` tasks whose descriptions are `descriptionLength` characters long
  // (a very large list answer); returns its id. Waits like seed().
  std::int64_t seedLongDescriptions(int count, int descriptionLength);

  // The id of the project's oldest task (the first seeded), or 0 when it has none. Waits like seed().
  [[nodiscard]] std::int64_t firstTaskId(std::int64_t projectId);

  // Writes a copy of the database to `path`, which must not exist yet. Waits like seed().
  void copyTo(const QString& path);

  [[nodiscard]] const QString& path() const { return path_; }
  AppDatabase& database() { return database_; }
  TodoRepositoryImpl& todos() { return todos_; }
  ProjectRepositoryImpl& projects() { return projects_; }
  // An MCP endpoint over this database as the application makes its own: the tools on the endpoint's thread,
  // the agents' writes announced through todos(). Not started yet; it goes before this object.
  [[nodiscard]] std::unique_ptr<PathwiseMcpServer> endpoint(int port);

 private:
  void addTasks(std::int64_t projectId, int count, const TaskShape& shape = {});

  class SilentNotifications final : public NotificationService {
   public:
    QFuture<void> scheduleNotification(std::int64_t, const QString&, const QString&, const QDateTime&) override {
      return readyFuture();
    }
    QFuture<void> cancelNotification(std::int64_t) override { return readyFuture(); }
  };

  std::unique_ptr<QTemporaryDir> folder_;
  QString path_;
  AppDatabase database_;
  SilentNotifications notifications_;
  NoOtpAnalytics analytics_;
  TodoRepositoryImpl todos_;
  ProjectRepositoryImpl projects_;
};

}  // namespace vellora::bench
