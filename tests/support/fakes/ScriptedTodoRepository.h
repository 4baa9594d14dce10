#pragma once

#include <QFuture>
#include <QPromise>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/database/DatabaseError.h"
#include "core/di/RootContainer.h"
#include "core/utils/Futures.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora::test {

// A task repository whose reads stay open until the test answers them, in any order, and whose change events
// the test sends. Writes answer at once (or fail with `writeError` when it is set) and record their arguments.
class ScriptedTodoRepository final : public TodoRepository {
 public:
  // One read still waiting for its answer.
  template <class T>
  struct Pending {
    std::shared_ptr<QPromise<T>> promise;
    void answer(T value) {
      promise->addResult(std::move(value));
      promise->finish();
    }
    void fail(const char* message) {
      promise->setException(std::make_exception_ptr(TodoRepositoryError(message)));
      promise->finish();
    }
  };

  std::deque<GetAllTodosParams> listQueries;
  std::deque<Pending<std::vector<Todo>>> lists;
  std::deque<Pending<std::vector<Todo>>> ranges;
  // The arguments of each range read, in order, beside `ranges`.
  struct RangeQuery {
    QDateTime from;
    QDateTime to;
    std::int64_t projectId = 0;
  };
  std::deque<RangeQuery> rangeQueries;
  // What getTodoStatuses answers, for every project, how many times it was asked, and its failure while set.
  std::vector<TodoStatusData> statuses;
  int statusReads = 0;
  std::optional<std::string> statusReadError;
  // While set, getTodoStatuses waits in `statusLoads` for the test's answer instead.
  bool holdStatuses = false;
  std::deque<Pending<std::vector<TodoStatusData>>> statusLoads;
  // What getTodosRelations answers, and how many times it was asked.
  std::vector<TodoTodoTableData> relations;
  int relationReads = 0;
  // While set, getTodosRelations waits in `relationLoads` for the test's answer instead.
  bool holdRelations = false;
  std::deque<Pending<std::vector<TodoTodoTableData>>> relationLoads;
  std::vector<CreateTodoParams> created;
  std::vector<std::int64_t> deleted;
  std::vector<UpdateTodoParams> updated;
  // Beside `updated`: the fields each update writes (all of them for updateTodoById).
  std::vector<TodoFields> updatedFields;
  // The board's moves, in order.
  struct Move {
    std::optional<std::int64_t> statusId;
    std::vector<std::int64_t> ids;
    friend bool operator==(const Move&, const Move&) = default;
  };
  std::vector<Move> moves;
  // The timeline's reschedules, in order.
  struct Reschedule {
    std::int64_t id = 0;
    QDateTime startedAt;
    QDateTime completedAt;
    friend bool operator==(const Reschedule&, const Reschedule&) = default;
  };
  std::vector<Reschedule> rescheduled;
  // What getSingleTodo and getRelatedByTodo answer, by task id (nothing and no tasks for other ids).
  std::map<std::int64_t, Todo> stored;
  std::map<std::int64_t, std::vector<Todo>> relatedOf;
  // While set, getRelatedByTodo waits in `relatedReads` for the test's answer instead.
  bool holdRelated = false;
  std::deque<Pending<std::vector<Todo>>> relatedReads;
  // Writes wait for `releaseWrites` while set.
  bool holdWrites = false;
  std::optional<std::string> writeError;
  // While set, writes fail with this instead, as the real store's fail for want of room on the disk.
  bool diskFull = false;
  std::vector<std::function<void()>> heldWrites;

  void announce(const TodoRepositoryEvent& event) { emit changed(event); }

  // A container whose task repository is this one (not owned: the test keeps it), so that one override of
  // `dependProvider` puts it under every task state of a scope.
  [[nodiscard]] std::shared_ptr<RootContainer> container() {
    return std::make_shared<RootContainer>(
        RootContainer{.todoRepository = std::shared_ptr<TodoRepository>(std::shared_ptr<void>(), this)});
  }

  QFuture<std::vector<Todo>> getAllTodos(const GetAllTodosParams& params) override {
    listQueries.push_back(params);
    return open(lists);
  }
  QFuture<std::vector<Todo>> getTodosFromRange(const QDateTime& from, const QDateTime& to,
                                               std::int64_t projectId) override {
    rangeQueries.push_back({from, to, projectId});
    return open(ranges);
  }
  QFuture<Todo> createTodo(const CreateTodoParams& params) override { return write<Todo>(record(params)); }
  QFuture<std::vector<Todo>> createTodos(const std::vector<CreateTodoParams>& items) override {
    std::vector<Todo> todos;
    for (const CreateTodoParams& params : items) todos.push_back(record(params));
    return write<std::vector<Todo>>(todos);
  }
  QFuture<void> deleteTodoById(std::int64_t id) override {
    deleted.push_back(id);
    return writeVoid();
  }
  QFuture<void> deleteTodosByIds(const std::vector<std::int64_t>& ids) override {
    deleted.insert(deleted.end(), ids.begin(), ids.end());
    return writeVoid();
  }
  QFuture<void> updateTodoById(const UpdateTodoParams& params) override {
    updated.push_back(params);
    updatedFields.push_back(TodoFields::fromInt(~0u));
    return writeVoid();
  }
  // Recorded as updateTodoById is, with the fields it writes beside.
  QFuture<void> updateTodoFields(const UpdateTodoParams& params, TodoFields fields) override {
    updated.push_back(params);
    updatedFields.push_back(fields);
    return writeVoid();
  }

  void releaseWrites() {
    for (auto& finish : std::exchange(heldWrites, {})) finish();
  }

  QFuture<std::optional<Todo>> getSingleTodo(std::int64_t id) override {
    const auto found = stored.find(id);
    return readyFuture(found == stored.end() ? std::optional<Todo>() : found->second);
  }
  QFuture<std::vector<Todo>> getRelatedByTodo(std::int64_t id) override {
    if (holdRelated) return open(relatedReads);
    const auto found = relatedOf.find(id);
    return readyFuture(found == relatedOf.end() ? std::vector<Todo>() : found->second);
  }

  QFuture<std::vector<TodoStatusData>> getTodoStatuses(std::int64_t) override {
    ++statusReads;
    if (statusReadError)
      return failedFuture<std::vector<TodoStatusData>>(std::make_exception_ptr(TodoRepositoryError(*statusReadError)));
    return holdStatuses ? open(statusLoads) : readyFuture(statuses);
  }

  QFuture<std::vector<TodoTodoTableData>> getTodosRelations() override {
    ++relationReads;
    return holdRelations ? open(relationLoads) : readyFuture(relations);
  }
  // Not scripted: empty answers.
  QFuture<std::vector<Todo>> getTodosByIds(const std::vector<std::int64_t>&) override { return ready<Todo>(); }
  [[nodiscard]] std::uint64_t tasksVersion() const override { return 0; }
  // Recorded in `rescheduled`; answers the task with the new times.
  QFuture<Todo> rescheduleTodo(std::int64_t id, const QDateTime& startedAt, const QDateTime& completedAt) override {
    rescheduled.push_back({id, startedAt, completedAt});
    Todo todo;
    todo.id = id;
    todo.startedAt = startedAt;
    todo.completedAt = completedAt;
    return write<Todo>(todo);
  }
  QFuture<void> moveTodos(std::optional<std::int64_t> statusId, const std::vector<std::int64_t>& ids) override {
    moves.push_back({statusId, ids});
    return writeVoid();
  }
  QFuture<void> addTodoStatus(std::int64_t, const QString&, std::int64_t) override { return writeVoid(); }
  QFuture<void> updateTodoStatus(std::int64_t, std::int64_t, const QString&) override { return writeVoid(); }

 private:
  // The created task as the fake answers it: numbered in creation order, with its title.
  Todo record(const CreateTodoParams& params) {
    created.push_back(params);
    Todo todo;
    todo.id = std::int64_t(created.size());
    todo.title = params.title;
    return todo;
  }
  template <class T>
  static QFuture<T> open(std::deque<Pending<T>>& queue) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    queue.push_back({promise});
    return promise->future();
  }
  template <class T>
  static QFuture<std::vector<T>> ready() {
    return readyFuture(std::vector<T>());
  }
  std::exception_ptr writeFailure() const {
    if (diskFull) return std::make_exception_ptr(DatabaseError("database or disk is full in: COMMIT", SQLITE_FULL));
    return writeError ? std::make_exception_ptr(TodoRepositoryError(*writeError)) : std::exception_ptr();
  }
  // A write that succeeds with `value` or fails with `writeError`, at once or, while `holdWrites`, on release.
  template <class T>
  QFuture<T> write(T value) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    if (const std::exception_ptr failure = writeFailure())
      promise->setException(failure);
    else if constexpr (!std::is_void_v<T>)
      promise->addResult(std::move(value));
    if (holdWrites)
      heldWrites.push_back([promise] { promise->finish(); });
    else
      promise->finish();
    return promise->future();
  }
  QFuture<void> writeVoid() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    if (const std::exception_ptr failure = writeFailure()) promise->setException(failure);
    if (holdWrites)
      heldWrites.push_back([promise] { promise->finish(); });
    else
      promise->finish();
    return promise->future();
  }
};

}  // namespace vellora::test
