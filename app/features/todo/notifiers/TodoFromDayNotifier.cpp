/*
 * Holds one project's tasks for a span of days and keeps them current without reading them again.
 * Events collected by follower_ reach follow, which has patch work out one net change per task on
 * the loaded state and then announces the result. patch settles membership with belongsTo and
 * leaves the edits to apply. Both search the list by bisection, so it must stay in ascending id,
 * an order that fetch establishes and apply preserves.
 */
#include "features/todo/notifiers/TodoFromDayNotifier.h"

#include <algorithm>
#include <unordered_map>

#include "core/utils/DateExtensions.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoFromDayNotifier::TodoFromDayNotifier(TodoRepository& todos, QObject* parent)
    : StateHolder(parent),
      todos_(todos),
      follower_(
          todos, this, [this] { return isLoading(); }, [this](const auto& events) { follow(events); }) {}

namespace {

bool byId(const Todo& todo, std::int64_t id) { return todo.id < id; }

}  // namespace

QFuture<void> TodoFromDayNotifier::fetch(const QDateTime& from, const QDateTime& to, std::int64_t projectId) {
  // Events of the range before this one would be replayed into an answer that already holds them, harmlessly;
  // the answer is read after them, so they are dropped.
  follower_.dropMissed();
  return load(
      TodoFromDayLoadingState{}, todos_.getTodosFromRange(from, to, projectId),
      [from, to, projectId](std::vector<Todo> todos) -> TodoFromDayState {
        // Patches find tasks by id; the repository lists them in that order already.
        if (!std::is_sorted(todos.begin(), todos.end(), [](const Todo& a, const Todo& b) { return a.id < b.id; }))
          std::stable_sort(todos.begin(), todos.end(), [](const Todo& a, const Todo& b) { return a.id < b.id; });
        // The asked range is stored beside the tasks because belongsTo tests later events against
        // it.
        return TodoFromDayLoadedState{std::move(todos), from, to, projectId};
      },
      [](const QString& message) -> TodoFromDayState { return TodoFromDayErrorState{message}; });
}

void TodoFromDayNotifier::answered() { follower_.answered(); }

void TodoFromDayNotifier::follow(const std::vector<TodoRepositoryEvent>& events) {
  auto* loaded = std::get_if<TodoFromDayLoadedState>(&currentState());
  if (!loaded || events.empty()) return;
  const std::vector<TodoFromDayChange> changes = patch(*loaded, events);
  if (changes.empty()) return;
  emit patched(changes);
  emit stateChanged();
}

bool TodoFromDayNotifier::belongsTo(const Todo& todo, const TodoFromDayLoadedState& range) {
  if (todo.projectId != range.projectId) return false;
  // The bounds the repository widens the asked range to.
  const QDateTime start = startOfLocalDay(range.from.toLocalTime().date());
  // The end is exclusive: asking for 3 May 15:00 to 5 May 09:00 accepts times from 3 May 00:00 up
  // to, but not including, 6 May 00:00.
  const QDateTime end = endOfLocalDay(range.to.toLocalTime().date());
  const auto within = [&](const QDateTime& value) { return value >= start && value < end; };
  return within(todo.startedAt) || within(todo.completedAt) || (todo.startedAt < start && todo.completedAt >= end);
}

std::vector<TodoFromDayChange> TodoFromDayNotifier::patch(TodoFromDayLoadedState& range,
                                                          const std::vector<TodoRepositoryEvent>& events) {
  // The last event about a task decides: its row, or null when it was removed.
  std::unordered_map<std::int64_t, const Todo*> last;
  // The map holds pointers into events, so they are valid only while that vector lives. An update
  // of task 7 followed by its removal leaves null for 7.
  last.reserve(events.size());
  for (const TodoRepositoryEvent& event : events)
    last[event.todo().id] = event.as<TodoRepositoryRemoveEvent>() ? nullptr : &event.todo();
  std::vector<std::pair<std::int64_t, const Todo*>> outcomes(last.begin(), last.end());
  // The map has no defined order; sorting here gives the changes their ascending ids.
  std::sort(outcomes.begin(), outcomes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<Todo>& todos = range.todos;
  std::vector<TodoFromDayChange> changes;
  for (const auto& [id, row] : outcomes) {
    const auto at = std::lower_bound(todos.begin(), todos.end(), id, byId);
    const Todo* before = at != todos.end() && at->id == id ? &*at : nullptr;
    // A row moved to another project or outside the days becomes null here and counts as a
    // departure; a row moved into the range counts as an arrival, even when its event is not an
    // add.
    const Todo* after = row && belongsTo(*row, range) ? row : nullptr;
    if (!before && !after) continue;
    // Equal rows are skipped, so replayed events yield no change.
    if (before && after && *before == *after) continue;
    // The old row is copied now because apply overwrites or erases it.
    changes.push_back(
        {before ? std::optional<Todo>(*before) : std::nullopt, after ? std::optional<Todo>(*after) : std::nullopt});
  }
  apply(todos, changes);
  return changes;
}

void TodoFromDayNotifier::apply(std::vector<Todo>& todos, const std::vector<TodoFromDayChange>& changes) {
  // Rows that stay are replaced where they stand; arrivals and departures are merged in one pass, so a burst of
  // them moves the range's tasks once.
  std::vector<Todo> arrivals;
  // With tasks 2, 5 and 9, where 5 leaves, 7 arrives and 9 changes, 9 is overwritten in the loop,
  // 5 is erased next and 7 is merged in last, giving 2, 7, 9.
  std::vector<std::int64_t> departures;
  for (const TodoFromDayChange& change : changes) {
    const auto at = std::lower_bound(todos.begin(), todos.end(), change.id(), byId);
    // Presence is checked in this list rather than read from change.before, so a list that already
    // holds an arrival gets it replaced, not doubled.
    const bool listed = at != todos.end() && at->id == change.id();
    if (listed && change.after)
      *at = *change.after;
    else if (listed)
      departures.push_back(change.id());
    else if (change.after)
      arrivals.push_back(*change.after);
  }
  if (!departures.empty()) {
    std::sort(departures.begin(), departures.end());
    std::erase_if(todos,
                  [&](const Todo& todo) { return std::binary_search(departures.begin(), departures.end(), todo.id); });
  }
  if (arrivals.empty()) return;
  std::sort(arrivals.begin(), arrivals.end(), [](const Todo& a, const Todo& b) { return a.id < b.id; });
  std::vector<Todo> merged;
  merged.reserve(todos.size() + arrivals.size());
  std::merge(std::make_move_iterator(todos.begin()), std::make_move_iterator(todos.end()),
             std::make_move_iterator(arrivals.begin()), std::make_move_iterator(arrivals.end()),
             std::back_inserter(merged), [](const Todo& a, const Todo& b) { return a.id < b.id; });
  todos = std::move(merged);
}

std::vector<Todo> TodoFromDayNotifier::getFromDay(const QDateTime& day) const {
  std::vector<Todo> result;
  const auto* loaded = std::get_if<TodoFromDayLoadedState>(&state());
  if (!loaded) return result;
  std::copy_if(loaded->todos.begin(), loaded->todos.end(), std::back_inserter(result),
               [date = day.date()](const Todo& todo) { return touchesDay(todo.startedAt, todo.completedAt, date); });
  return result;
}

bool TodoFromDayNotifier::touchesDay(const QDateTime& start, const QDateTime& end, const QDate& day) {
  const QDateTime dayStart = startOfLocalDay(day);
  const QDateTime dayEnd = endOfLocalDay(day);
  const auto within = [&](const QDateTime& value) { return value >= dayStart && value < dayEnd; };
  // A task from 3 May 22:00 to 5 May 00:00 spans 4 May, as its end equals dayEnd, and also touches
  // 5 May, whose first instant is included.
  return within(start) || within(end) || (start < dayStart && end >= dayEnd);
}

}  // namespace vellora
