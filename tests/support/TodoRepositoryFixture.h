#pragma once

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "DatabaseFixture.h"
#include "fakes/RecordingAnalytics.h"
#include "fakes/RecordingNotificationService.h"
#include "features/todo/data/TodoRepositoryImpl.h"

namespace vellora::test {

inline QDateTime local(int month, int day, int hour, int minute = 0, int second = 0) {
  return QDateTime(QDate(2025, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// The ids of the tasks, in their order.
inline std::vector<std::int64_t> idsOf(const std::vector<Todo>& todos) {
  std::vector<std::int64_t> ids;
  for (const Todo& todo : todos) ids.push_back(todo.id);
  return ids;
}

// A task of project 1 on 3 May 2025 from 09:00 to 10:00, without reminder.
inline CreateTodoParams newTask(const char* title) {
  return CreateTodoParams{
      .title = QString::fromUtf8(title), .startedAt = local(5, 3, 9), .completedAt = local(5, 3, 10), .projectId = 1};
}

// The task repository over a database of its own, with recording fakes for reminders and analytics. The
// reminder calls, analytics events and change events all go to one journal, in the order they happen:
// "schedule ...", "cancel 3", "log todo_created", "event add 3".
class TodoRepositoryFixture : public DatabaseFixture {
 protected:
  TodoRepositoryImpl& repo() {
    if (!repo_) {
      repo_ = std::make_unique<TodoRepositoryImpl>(db(), notifications_, analytics_);
      QObject::connect(repo_.get(), &TodoRepository::changed, [this](const TodoRepositoryEvent& event) {
        const char* kind = event.as<TodoRepositoryAddEvent>()      ? "add"
                           : event.as<TodoRepositoryUpdateEvent>() ? "update"
                                                                   : "remove";
        journal.push_back(std::string("event ") + kind + " " + std::to_string(event.todo().id));
        events.push_back(event);
      });
    }
    return *repo_;
  }

  // Awaits a write and lets the change events it queued arrive.
  template <class T>
  T write(QFuture<T> future) {
    if constexpr (std::is_void_v<T>) {
      await(std::move(future));
      deliverEvents();
    } else {
      T result = await(std::move(future));
      deliverEvents();
      return result;
    }
  }
  // The message a write fails with (empty when it succeeds), after its events, if any, had their chance.
  template <class T>
  std::string writeFailure(QFuture<T> future) {
    std::string message = failure(std::move(future));
    deliverEvents();
    return message;
  }
  Todo create(CreateTodoParams params) { return write(repo().createTodo(params)); }
  // Project `id` with its three default statuses, without the project repository: writes refuse tasks and
  // statuses of a project that is not there, and newTask() makes tasks of project 1.
  void addProject(std::int64_t id) {
    run([id](DbSession& s) {
      s.execute("INSERT INTO projects (id, name) VALUES (?, 'Project')", {id});
      AppDatabase::insertDefaultStatuses(s, id);
    });
  }

  // The database's, which the repository goes with: the next repo() is one over the new database.
  void reopen(DatabaseConnection c) {
    repo_.reset();
    DatabaseFixture::reopen(std::move(c));
  }
  void closeDatabase() {
    repo_.reset();
    DatabaseFixture::closeDatabase();
  }

  static void deliverEvents() { QCoreApplication::processEvents(); }

  // Whether searches of a job now take the search index.
  bool indexReady() {
    return run([](DbSession& s) { return s.searchIndexReady(); });
  }
  // Asks `done` in a job of its own until it holds (at most 20 s), giving the writer the time to check, build
  // and merge the index between polls; whether it came to hold.
  template <class Done>
  bool pollUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void awaitIndex() {
    ASSERT_TRUE(pollUntil([this] { return indexReady(); })) << "the search index was never ready";
  }
  QString indexPath() const { return DatabaseConnection::searchIndexPath(path()); }

  RawDatabase& raw() {
    if (!raw_) raw_ = std::make_unique<RawDatabase>(path());
    return *raw_;
  }
  std::vector<std::string> rows(const std::string& sql) { return raw().rows(sql); }
  std::vector<std::string> relations() {
    return rows("SELECT parent_id || '>' || child_id FROM todo_todo_table ORDER BY rowid");
  }
  std::vector<std::string> memberships() {
    return rows("SELECT goal_id || ':' || todo_id FROM goals_tasks ORDER BY goal_id, todo_id");
  }

  std::vector<std::string> journal;
  std::vector<TodoRepositoryEvent> events;

 private:
  RecordingNotificationService notifications_{journal};
  RecordingAnalytics analytics_{journal};
  std::unique_ptr<TodoRepositoryImpl> repo_;
  std::unique_ptr<RawDatabase> raw_;
};

}  // namespace vellora::test
