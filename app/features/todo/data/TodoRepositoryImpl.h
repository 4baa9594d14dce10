#pragma once

#include "features/todo/data/TodoRepository.h"

namespace vellora {

class AppDatabase;
class BaseAnalytics;
class NotificationService;

// The task repository over the application's database. After each committed task write, in this order: the
// task's reminder is scheduled (create, update, reschedule, when the task has a reminder time) or cancelled
// (delete, and an update that leaves no reminder time), the analytics event is logged ("todo_created",
// "todo_updated", "todo_deleted", "todo_rescheduled"), and the change is announced.
// Searches and the reads that hold no times (statuses, relations, a single task) run on the database's
// readers; reads of many tasks stay on its worker (see getAllTodos).
class TodoRepositoryImpl final : public TodoRepository {
  Q_OBJECT
 public:
  // All three outlive the repository.
  TodoRepositoryImpl(AppDatabase& database, NotificationService& notifications, BaseAnalytics& analytics,
                     QObject* parent = nullptr);

  QFuture<std::optional<Todo>> getSingleTodo(std::int64_t id) override;
  QFuture<std::vector<Todo>> getAllTodos(const GetAllTodosParams& params) override;
  QFuture<std::vector<Todo>> getTodosFromRange(const QDateTime& from, const QDateTime& to,
                                               std::int64_t projectId) override;
  QFuture<std::vector<Todo>> getTodosByIds(const std::vector<std::int64_t>& ids) override;
  QFuture<std::vector<TodoStatusData>> getTodoStatuses(std::int64_t projectId) override;
  QFuture<std::vector<TodoTodoTableData>> getTodosRelations() override;
  QFuture<std::vector<Todo>> getRelatedByTodo(std::int64_t id) override;
  [[nodiscard]] std::uint64_t tasksVersion() const override;
  [[nodiscard]] std::uint64_t tasksVersion(std::int64_t projectId) const override;

  QFuture<Todo> createTodo(const CreateTodoParams& params) override;
  QFuture<std::vector<Todo>> createTodos(const std::vector<CreateTodoParams>& items) override;
  QFuture<void> updateTodoById(const UpdateTodoParams& params) override;
  QFuture<void> updateTodoFields(const UpdateTodoParams& params, TodoFields fields) override;
  QFuture<void> deleteTodoById(std::int64_t id) override;
  QFuture<void> deleteTodosByIds(const std::vector<std::int64_t>& ids) override;
  QFuture<Todo> rescheduleTodo(std::int64_t id, const QDateTime& startedAt, const QDateTime& completedAt) override;
  QFuture<void> moveTodos(std::optional<std::int64_t> statusId, const std::vector<std::int64_t>& ids) override;
  QFuture<void> addTodoStatus(std::int64_t color, const QString& name, std::int64_t projectId) override;
  QFuture<void> updateTodoStatus(std::int64_t color, std::int64_t id, const QString& name) override;

  // The reminder's body: the task's start and planned end in local time, "HH:mm - HH:mm".
  [[nodiscard]] static QString reminderBody(const Todo& todo);

 private:
  // Schedules the task's reminder when it has a reminder time; otherwise cancels it when `cancelWithout`.
  QFuture<void> remind(const Todo& todo, bool cancelWithout);
  // The tail of every task write: the reminder step, then the analytics event, then the change event.
  QFuture<Todo> finishWrite(QFuture<void> reminder, const char* analyticsEvent, TodoRepositoryEvent event);
  // The tail of a committed update: its reminder, event and log.
  QFuture<void> finishUpdate(QFuture<Todo> written);
  // The tails of a committed create and delete of one task.
  QFuture<Todo> finishCreate(const Todo& row);
  QFuture<Todo> finishDelete(const Todo& row);
  // `finish` for each row, each one after the one before it has finished, so that a batch is reminded, logged
  // and announced in the order of its rows, exactly as the same writes one by one would be.
  QFuture<void> finishEach(const std::vector<Todo>& rows, QFuture<Todo> (TodoRepositoryImpl::*finish)(const Todo&));
  // Queues the change event on the UI thread.
  void announce(TodoRepositoryEvent event);
  // The same for a status write of the project.
  void announceStatuses(std::int64_t projectId);

  AppDatabase& database_;
  NotificationService& notifications_;
  BaseAnalytics& analytics_;
};

}  // namespace vellora
