#pragma once

#include <QTemporaryDir>
#include <memory>

#include "core/analytics/BaseAnalytics.h"
#include "core/database/AppDatabase.h"
#include "core/utils/Futures.h"
#include "features/notification/data/NotificationService.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/todo/data/TodoRepositoryImpl.h"

namespace vellora::bench {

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
  // Adds a project named `name` holding `count` tasks like seed()'s; returns its id. Waits like seed().
  std::int64_t seedProject(const QString& name, int count);
  // Adds a project named `name` holding `count` tasks like seed()'s, all of them in its first status, in order
  // (one long board column); returns its id. Waits like seed().
  std::int64_t seedColumn(const QString& name, int count);
  // Adds a project of its own holding `count` tasks whose descriptions are `descriptionLength` characters long
  // (a very large list answer); returns its id. Waits like seed().
  std::int64_t seedLongDescriptions(int count, int descriptionLength);

  // Writes a copy of the database to `path`, which must not exist yet. Waits like seed().
  void copyTo(const QString& path);

  [[nodiscard]] const QString& path() const { return path_; }
  AppDatabase& database() { return database_; }
  TodoRepositoryImpl& todos() { return todos_; }
  ProjectRepositoryImpl& projects() { return projects_; }

 private:
  // The tasks go round the statuses, or all into the first one at positions 0, 1, 2... with `oneColumn`.
  void addTasks(std::int64_t projectId, int count, bool oneColumn = false);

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
