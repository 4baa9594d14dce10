#pragma once

#include <vector>

#include "core/di/StateHolder.h"
#include "features/todo/data/TodoRepositoryEvent.h"
#include "features/todo/notifiers/TodoChangeFollower.h"
#include "features/todo/notifiers/TodoFromDayState.h"

namespace vellora {

class TodoRepository;

// The tasks of a project between two days, for the calendar, in ascending id as the repository lists them. While
// loaded it follows the repository's change events: the events of one turn of the event loop are applied together
// (each event carries the whole row, so the range ends as a fresh read of it would) and announced as one patch,
// so a burst of agent writes costs the calendar one update and no read. Events that arrive while a load runs are
// applied to that load's answer, which may predate them. A later fetch keeps no tasks of the range before it.
class TodoFromDayNotifier : public StateHolder<TodoFromDayState> {
  Q_OBJECT

 public:
  // The repository outlives the notifier.
  explicit TodoFromDayNotifier(TodoRepository& todos, QObject* parent = nullptr);

  // Loading, then the tasks that start or end within the local days from `from`'s to `to`'s, or span them.
  QFuture<void> fetch(const QDateTime& from, const QDateTime& to, std::int64_t projectId);

  // The loaded tasks that touch the calendar day of `day` (start or end in it, or span it), in list order; empty
  // unless loaded.
  [[nodiscard]] std::vector<Todo> getFromDay(const QDateTime& day) const;
  // True when a task from `start` to `end` touches the local day `day`: starts or ends from its first instant
  // (startOfLocalDay) up to the next day's, or starts before it and ends after.
  [[nodiscard]] static bool touchesDay(const QDateTime& start, const QDateTime& end, const QDate& day);
  // True when the repository lists `todo` in `range` (TodoRepository::getTodosFromRange): of its project, and
  // starting or ending within the range's whole days, or starting before them and ending after.
  [[nodiscard]] static bool belongsTo(const Todo& todo, const TodoFromDayLoadedState& range);

  // Applies `events`, in order, to `range`'s tasks (kept in ascending id) and returns the tasks that changed, in
  // ascending id: the last event about a task decides whether it is listed and how. Replaying events the range
  // has seen changes nothing and returns nothing.
  static std::vector<TodoFromDayChange> patch(TodoFromDayLoadedState& range,
                                              const std::vector<TodoRepositoryEvent>& events);
  // Applies `changes` (from patch) to `todos`, a copy of the range's tasks as they were before the patch.
  static void apply(std::vector<Todo>& todos, const std::vector<TodoFromDayChange>& changes);

 signals:
  // The loaded range was patched: the state already holds the patched tasks, and stateChanged follows this
  // signal, so a view that applies `changes` to what it shows need not read the whole range again. Every other
  // state (a load's answer among them) is announced by stateChanged alone.
  void patched(const std::vector<TodoFromDayChange>& changes);

 private:
  void answered() override;
  // Applies `events` to the loaded range and announces the patch; nothing unless loaded and something changed.
  void follow(const std::vector<TodoRepositoryEvent>& events);

  TodoRepository& todos_;
  TodoChangeFollower follower_;
};

}  // namespace vellora
