#pragma once

#include <QFuture>
#include <QObject>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoStatusData.h"
#include "core/database/rows/TodoTodoTableData.h"
#include "features/todo/data/CreateTodoParams.h"
#include "features/todo/data/GetAllTodosParams.h"
#include "features/todo/data/TodoRepositoryEvent.h"
#include "features/todo/data/UpdateTodoParams.h"

namespace vellora {

// A task write that did not happen; the message is the one the user sees ("Failed to update todo", ...).
class TodoRepositoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one reader and writer of tasks, task relations and statuses. Every future resolves on the UI thread.
// Writes fail with TodoRepositoryError, with InvalidDataError for a title or name outside its length, or with
// the DatabaseError that stopped them (isDiskFull tells a full disk, which the user can mend, from the rest); a
// failed write has written nothing and announces nothing.
//
// Every successful task write is announced through `changed` after it has committed, queued on the UI thread
// in the order of the writes, even for a receiver connected directly.
class TodoRepository : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // ---- Reads. Lists come in ascending id unless said otherwise.

  // The task, or empty when there is none with that id.
  virtual QFuture<std::optional<Todo>> getSingleTodo(std::int64_t id) = 0;
  // The tasks whose title or description is LIKE "%search%" (ASCII letters match in either case), narrowed by
  // each non-empty filter. A search longer than GetAllTodosParams::kMaxSearchLength fails with
  // TodoRepositoryError before anything runs; a query that would hold the database for long is stopped and
  // fails; every other database failure fails the future too, never reading as "no tasks".
  virtual QFuture<std::vector<Todo>> getAllTodos(const GetAllTodosParams& params) = 0;
  // The project's tasks that start or end within the local days from `from`'s to `to`'s, both included (from the
  // first instant of the first day up to the first instant after the last), or that start before and end after.
  virtual QFuture<std::vector<Todo>> getTodosFromRange(const QDateTime& from, const QDateTime& to,
                                                       std::int64_t projectId) = 0;
  // Each existing task of `ids` once, in ascending id (not in the order of `ids`).
  virtual QFuture<std::vector<Todo>> getTodosByIds(const std::vector<std::int64_t>& ids) = 0;
  // The project's statuses; the last one is the project's "done" status.
  virtual QFuture<std::vector<TodoStatusData>> getTodoStatuses(std::int64_t projectId) = 0;
  // Every relation row, in storage order.
  virtual QFuture<std::vector<TodoTodoTableData>> getTodosRelations() = 0;
  // The tasks related to the task: its children, then its parents. A task related both ways is listed twice.
  virtual QFuture<std::vector<Todo>> getRelatedByTodo(std::int64_t id) = 0;
  // Changes with every committed write of task rows (before the write's future resolves), on the UI thread: a
  // task read made under one value stays true while it stands.
  [[nodiscard]] virtual std::uint64_t tasksVersion() const = 0;
  // The same for the tasks of one project: it stands while no write touches a task of that project. Readable on
  // any thread: a write whose future has resolved is counted there too.
  [[nodiscard]] virtual std::uint64_t tasksVersion(std::int64_t projectId) const {
    (void)projectId;
    return tasksVersion();
  }

  // ---- Task writes: each one transaction with its relation rows and goal changes, then the reminder, the
  // analytics event and the change event. A write never stores a reference to a row that is not there: a
  // project that does not exist fails with "Project <id> does not exist", a status that does not exist with
  // "Status <id> does not exist", a status of another project than the task's with "Status <id> belongs to
  // another project", all inside the write's transaction, before anything is written.

  // Relates the new task (as parent) to each related id (as child), in list order; the same id twice fails,
  // and so does an id without a task ("Related task <id> does not exist"), before anything is written.
  virtual QFuture<Todo> createTodo(const CreateTodoParams& params) = 0;
  // Each item as createTodo makes it, in item order, all in one transaction: the first item that fails fails
  // the whole batch with its error and nothing of the batch is stored. An item may relate to a task that an
  // item before it made. Afterwards every row is reminded, logged and announced as createTodo does, in item
  // order. The rows come in item order.
  virtual QFuture<std::vector<Todo>> createTodos(const std::vector<CreateTodoParams>& items) = 0;
  // Replaces the task's values and its relations (each related id as parent, the task as child). A task that
  // does not exist fails with "Failed to update todo", a related id without a task with "Related task <id>
  // does not exist", the task's own id among them with "A task cannot be related to itself", all before
  // anything is written. Only a status other than the stored one is checked against the task's project, so
  // that a task that older data left in a foreign column can still be edited.
  virtual QFuture<void> updateTodoById(const UpdateTodoParams& params) = 0;
  // Writes only `fields` of `params` over the task as it is stored when the write runs, so that a field someone
  // else changed meanwhile (an agent) keeps that change unless it is among `fields`; the reminder keeps its lead
  // before a moved start unless TodoField::reminder is given. The relations are replaced only with
  // TodoField::relations. Fails as updateTodoById, the times checked as they end up.
  virtual QFuture<void> updateTodoFields(const UpdateTodoParams& params, TodoFields fields) = 0;
  // Deletes the task, its relations in both directions and its goal memberships; an id without a task fails
  // with "Failed to delete todo".
  virtual QFuture<void> deleteTodoById(std::int64_t id) = 0;
  // Deletes each listed task as deleteTodoById does, all in one transaction; an id listed twice counts once.
  // An id without a task fails the whole call with "Task <id> does not exist" and deletes nothing. Afterwards
  // every task's reminder is cancelled and its deletion logged and announced, in list order.
  virtual QFuture<void> deleteTodosByIds(const std::vector<std::int64_t>& ids) = 0;
  // Moves the task in time, keeping its reminder's lead; stamps its update time. An id without a task fails
  // with "Todo <id> not found" and writes nothing.
  virtual QFuture<Todo> rescheduleTodo(std::int64_t id, const QDateTime& startedAt, const QDateTime& completedAt) = 0;
  // A board drop: gives every listed task the status (none when empty) and its position in the list. Announces
  // one update per existing task, touches no reminder and logs nothing. A status that does not exist, or that
  // belongs to another project than one of the tasks, fails as above and moves nothing.
  virtual QFuture<void> moveTodos(std::optional<std::int64_t> statusId, const std::vector<std::int64_t>& ids) = 0;

  // ---- Status writes: each is announced through `statusesChanged` after it has committed, queued like `changed`;
  // neither logs anything.

  // `color` is 32-bit ARGB. A project that does not exist fails with "Project <id> does not exist".
  virtual QFuture<void> addTodoStatus(std::int64_t color, const QString& name, std::int64_t projectId) = 0;
  // Renames and recolours the status; its project stays.
  virtual QFuture<void> updateTodoStatus(std::int64_t color, std::int64_t id, const QString& name) = 0;

 signals:
  // A task write committed. Carries the task as stored (for a removal, as it was just before).
  void changed(const vellora::TodoRepositoryEvent& event);
  // A status of the project was added, renamed or recoloured.
  void statusesChanged(qint64 projectId);
};

}  // namespace vellora
