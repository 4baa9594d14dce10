#include "features/todo/notifiers/TodoListNotifier.h"

#include <algorithm>

#include "core/utils/DateExtensions.h"
#include "core/utils/Futures.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoListNotifier::TodoListNotifier(TodoRepository& todos, QObject* parent) : StateHolder(parent), todos_(todos) {
  connect(&todos_, &TodoRepository::changed, this, [this](const TodoRepositoryEvent& event) {
    if (isLoading())
      missed_.push_back(event);
    else
      apply(event);
  });
}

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

void TodoListNotifier::answered() {
  std::vector<TodoRepositoryEvent> missed = std::move(missed_);
  missed_.clear();
  for (const TodoRepositoryEvent& event : missed) apply(event);
}

void TodoListNotifier::apply(const TodoRepositoryEvent& event) {
  auto* loaded = std::get_if<TodoListLoadedState>(&currentState());
  if (!loaded) return;
  // Patched where it stands rather than copied: a patch costs a search, not 10,000 copies. The patched list is
  // the new state, announced as every state is.
  patch(loaded->todos, event, projectId_);
  emit patched(event);
  emit stateChanged();
}

bool TodoListNotifier::joins(const TodoRepositoryEvent& event, std::optional<std::int64_t> listedProjectId) {
  return event.as<TodoRepositoryAddEvent>() && (!listedProjectId || event.todo().projectId == listedProjectId);
}

void TodoListNotifier::patch(std::vector<Todo>& todos, const TodoRepositoryEvent& event,
                             std::optional<std::int64_t> listedProjectId) {
  const Todo& changed = event.todo();
  const auto sameId = [&changed](const Todo& todo) { return todo.id == changed.id; };
  if (event.as<TodoRepositoryRemoveEvent>()) {
    todos.erase(std::remove_if(todos.begin(), todos.end(), sameId), todos.end());
    return;
  }
  bool listed = false;
  for (Todo& todo : todos) {
    if (!sameId(todo)) continue;
    todo = changed;
    listed = true;
  }
  if (!listed && joins(event, listedProjectId)) todos.insert(todos.begin(), changed);
}

std::vector<Todo> TodoListNotifier::getTodosForYear(int year) const {
  std::vector<Todo> result;
  const auto* loaded = std::get_if<TodoListLoadedState>(&state());
  if (!loaded) return result;
  const QDateTime first = startOfLocalDay(QDate(year, 1, 1));
  const QDateTime last = lastSecondOfLocalDay(QDate(year, 12, 31));
  // dateTimeInRange(value, first, last), with the bounds it would build again for every task built once: they are
  // midnight and 23:59:59 of their own days already. The heat map reads a year of 10,000 tasks this way.
  const auto inYear = [&](const QDateTime& value) { return !(value < first) && !(value > last); };
  std::copy_if(loaded->todos.begin(), loaded->todos.end(), std::back_inserter(result), [&](const Todo& todo) {
    // A task that starts before the year and ends after it covers every day of it.
    return inYear(todo.startedAt) || inYear(todo.completedAt) || (todo.startedAt < first && todo.completedAt > last);
  });
  return result;
}

}  // namespace vellora
