#include "features/todo/notifiers/TodoListNotifier.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/utils/DateExtensions.h"
#include "core/utils/Futures.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoListNotifier::TodoListNotifier(TodoRepository& todos, QObject* parent)
    : StateHolder(parent),
      todos_(todos),
      follower_(
          todos, this, [this] { return isLoading(); }, [this](const auto& events) { apply(events); }) {}

QFuture<void> TodoListNotifier::loadTodos(const GetAllTodosParams& params) {
  ahead_.reset();
  projectId_ = params.projectId;
  // The repository refuses a search past its limit; to a person typing, that is a search that finds nothing.
  const bool findsNothing = params.search.size() > GetAllTodosParams::kMaxSearchLength;
  return load(
      TodoListLoadingState{}, findsNothing ? readyFuture(std::vector<Todo>{}) : todos_.getAllTodos(params),
      [](std::vector<Todo> todos) -> TodoListState { return TodoListLoadedState{std::move(todos)}; },
      [](const QString& message) -> TodoListState { return TodoListErrorState{message}; });
}

void TodoListNotifier::loadAhead(const GetAllTodosParams& params) {
  if (isLoading() || !std::holds_alternative<TodoListLoadingState>(state())) return;
  loadTodos(params);
  ahead_ = params;
}

bool TodoListNotifier::adoptLoadAhead(const GetAllTodosParams& params) {
  if (ahead_ != params) return false;
  ahead_.reset();
  return true;
}

void TodoListNotifier::answered() { follower_.answered(); }

void TodoListNotifier::apply(const std::vector<TodoRepositoryEvent>& events) {
  auto* loaded = std::get_if<TodoListLoadedState>(&currentState());
  if (!loaded || events.empty()) return;
  // Patched where it stands rather than copied: a turn's events cost one pass, not 10,000 copies each. The
  // patched list is the new state, announced as every state is.
  const TodoListChanges changes = patch(loaded->todos, events, projectId_);
  emit patched(changes);
  emit stateChanged();
}

TodoListChanges TodoListNotifier::patch(std::vector<Todo>& todos, const std::vector<TodoRepositoryEvent>& events,
                                        std::optional<std::int64_t> listedProjectId) {
  TodoListChanges changes = TodoListChanges::of(todos, events, listedProjectId);
  changes.applyTo(todos);
  return changes;
}

std::vector<Todo> TodoListNotifier::getTodosForYear(int year) const {
  std::vector<Todo> result;
  const auto* loaded = std::get_if<TodoListLoadedState>(&state());
  if (!loaded) return result;
  const QDateTime first = startOfLocalDay(QDate(year, 1, 1));
  const QDateTime after = endOfLocalDay(QDate(year, 12, 31));
  // dateTimeInRange(value, 1 January, 31 December), with the bounds it would build again for every task built once.
  // The heat map reads a year of 10,000 tasks this way.
  const auto inYear = [&](const QDateTime& value) { return value >= first && value < after; };
  std::copy_if(loaded->todos.begin(), loaded->todos.end(), std::back_inserter(result), [&](const Todo& todo) {
    // A task that starts before the year and ends after it covers every day of it.
    return inYear(todo.startedAt) || inYear(todo.completedAt) || (todo.startedAt < first && todo.completedAt >= after);
  });
  return result;
}

}  // namespace vellora
