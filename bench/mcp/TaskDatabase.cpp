/*
 * Fills a task database with predictable content, and copies it or puts an MCP endpoint over it.
 * Projects are made by the project repository, while task rows are inserted straight through a
 * database session, one transaction for each batch. The seeding methods settle on a project id
 * first, because the tasks are stored under it. Database steps go through awaitResult, so one has
 * finished before the next begins.
 */
#include "TaskDatabase.h"

#include "BenchRunner.h"
#include "core/database/tables/TodoTodoTable.h"
#include "features/todo/data/GoalLinker.h"

namespace vellora::bench {

namespace {

// An empty path creates a temporary directory and hands it to `folder`, which must outlive the use
// of the file. A given path leaves `folder` null, so nothing is removed later.
QString chosenPath(const QString& path, std::unique_ptr<QTemporaryDir>& folder) {
  if (!path.isEmpty()) return path;
  folder = std::make_unique<QTemporaryDir>();
  return folder->filePath(QStringLiteral("database3.sqlite"));
}

}  // namespace

std::unique_ptr<PathwiseMcpServer> TaskDatabase::endpoint(int port) {
  return std::make_unique<PathwiseMcpServer>(database_, todos_, projects_, notifications_, analytics_, port);
}

// The order of the members matters: folder_ is declared before path_, so it exists when
// chosenPath() fills it, and it is destroyed after database_, so the directory goes last.
TaskDatabase::TaskDatabase(const QString& path)
    : path_(chosenPath(path, folder_)),
      database_(DatabaseConnection::file(path_)),
      todos_(database_, notifications_, analytics_),
      projects_(database_) {}

std::int64_t TaskDatabase::seed(int count) { return seed(count, {}); }

// A count of 0 or less only makes sure of the project. Titles start again at "Task 1" on each
// call.
std::int64_t TaskDatabase::seed(int count, const TaskShape& shape) {
  std::vector<Project> existing = awaitResult(projects_.getAllProjects());
  const std::int64_t projectId =
      existing.empty() ? awaitResult(projects_.createProject(QStringLiteral("Inbox"))).id : existing.front().id;
  addTasks(projectId, count, shape);
  return projectId;
}

std::int64_t TaskDatabase::seedProject(const QString& name, int count) {
  const std::int64_t projectId = awaitResult(projects_.createProject(name)).id;
  addTasks(projectId, count);
  return projectId;
}

void TaskDatabase::addTasks(std::int64_t projectId, int count, const TaskShape& shape) {
  const std::vector<TodoStatusData> statuses = awaitResult(todos_.getTodoStatuses(projectId));
  if (count <= 0) return;
  // The check above keeps `count` from being zero here. The division drops fractions: 24 hours
  // over 100 tasks gives 864 s, but one hour over 5000 gives 0, so all would start at 08:00.
  const qint64 stepSeconds = shape.spread ? std::chrono::seconds(*shape.spread).count() / count : 1800;
  awaitResult(database_.transaction([count, projectId, statuses, shape, stepSeconds](DbSession& db) {
    const QDateTime first(QDate::currentDate(), QTime(8, 0), Qt::LocalTime);
    GoalLinker goals(db);
    std::int64_t previous = 0;
    for (int i = 0; i < count; ++i) {
      const QDateTime start = first.addSecs(i * stepSeconds);
      // The remainders make the mix repeatable: the first task is both high and urgent, and the
      // next such one is at i = 35.
      CreateTodoParams task{.title = QStringLiteral("Task %1").arg(i + 1),
                            .startedAt = start,
                            .completedAt = start.addSecs(3600),
                            .priority = i % 5 == 0 ? TodoPriority::high : TodoPriority::low,
                            .isUrgent = i % 7 == 0,
                            .projectId = projectId};
      if (i % 3 == 0) task.description = QStringLiteral("Bring the receipts and the signed form");
      if (i % 4 == 0) task.notifyBefore = std::chrono::minutes(15);
      if (!statuses.empty())
        task.statusId = statuses[shape.oneStatus ? 0 : static_cast<std::size_t>(i) % statuses.size()].id;
      TodosCompanion row = task.toCompanion();
      // One column keeps its tasks in the order they were added, as dragging them there would.
      if (shape.oneStatus) row.position = std::int64_t(i);
      const std::int64_t id = db.insert(Todos{}, row);
      // The relation is stored as the repository stores a new task's: from the new task to the one it names.
      if (shape.chainLength > 1 && i < shape.chained && i % shape.chainLength != 0) {
        // With chainLength 3 and chained 7, tasks 1 and 2 form links to 0 and 1, 4 and 5 to 3 and
        // 4, while 0, 3 and 6 start chains.
        db.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(id, previous));
        goals.link(id, previous);
      }
      previous = id;
    }
  }));
}

std::int64_t TaskDatabase::firstTaskId(std::int64_t projectId) {
  // MIN over no rows still yields one row, holding NULL, so COALESCE supplies the 0 and at(0)
  // finds a row.
  return awaitResult(database_.read([projectId](DbSession& db) {
    return db
        .query("SELECT COALESCE(MIN(id), 0) AS first FROM todos WHERE project_id = ?", {projectId},
               [](const ResultRow& row) { return row.get<std::int64_t>("first"); })
        .at(0);
  }));
}

void TaskDatabase::copyTo(const QString& path) {
  // SQLite refuses VACUUM inside a transaction, hence run() here.
  awaitResult(database_.run([path](DbSession& db) { db.execute("VACUUM main INTO ?", {path}); }));
}

std::int64_t TaskDatabase::seedLongDescriptions(int count, int descriptionLength) {
  const std::int64_t projectId = awaitResult(projects_.createProject(QStringLiteral("Long notes"))).id;
  QString description;
  description.reserve(descriptionLength);
  while (description.size() < descriptionLength) description += QStringLiteral("Notes on the plan, one line. ");
  // The loop adds whole 29-character lines and may overshoot: for 100 it stops at 116, which is
  // cut back to 100.
  description.truncate(descriptionLength);
  awaitResult(database_.transaction([count, projectId, description](DbSession& db) {
    const QDateTime start(QDate::currentDate(), QTime(8, 0), Qt::LocalTime);
    for (int i = 0; i < count; ++i) {
      CreateTodoParams task{.title = QStringLiteral("Long %1").arg(i + 1),
                            .description = description,
                            .startedAt = start,
                            .completedAt = start.addSecs(3600),
                            .projectId = projectId};
      db.insert(Todos{}, task.toCompanion());
    }
  }));
  return projectId;
}

}  // namespace vellora::bench
