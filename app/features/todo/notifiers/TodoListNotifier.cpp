#include "features/todo/notifiers/TodoListNotifier.h"

#include <algorithm>

#include "core/utils/DateExtensions.h"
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
  projectId_ = params.projectId;
  return load(
      TodoListLoadingState{}, todos_.getAllTodos(params),
      [](std::vector<Todo> todos) -> TodoListState { return TodoListLoadedState{std::move(todos)}; },
      [](const QString& message) -> TodoListState { return TodoListErrorState{message}; });
}

void TodoListNotifier::answered() {
  std::vector<TodoRepositoryEvent> missed = std::move(missed_);
  missed_.clear();
  for (const TodoRepositoryEvent& event : missed) apply(event);
}

void TodoListNotifier::apply(const TodoRepositoryEvent& event) {
  const auto* loaded = std::get_if<TodoListLoadedState>(&state());
  if (!loaded) return;
  assign(TodoListLoadedState{patched(loaded->todos, event, projectId_)});
}

std::vector<Todo> TodoListNotifier::patched(const std::vector<Todo>& todos, const TodoRepositoryEvent& event,
                                            std::optional<std::int64_t> listedProjectId) {
  const Todo& changed = event.todo();
  const auto sameId = [&changed](const Todo& todo) { return todo.id == changed.id; };
  std::vector<Todo> result;
  if (event.as<TodoRepositoryRemoveEvent>()) {
    result.reserve(todos.size());
    std::remove_copy_if(todos.begin(), todos.end(), std::back_inserter(result), sameId);
    return result;
  }
  const bool listed = std::any_of(todos.begin(), todos.end(), sameId);
  const bool joins =
      event.as<TodoRepositoryAddEvent>() && !listed && (!listedProjectId || changed.projectId == listedProjectId);
  result.reserve(todos.size() + (joins ? 1 : 0));
  if (joins) result.push_back(changed);
  for (const Todo& todo : todos) result.push_back(sameId(todo) ? changed : todo);
  return result;
}

std::vector<Todo> TodoListNotifier::getTodosForYear(int year) const {
  std::vector<Todo> result;
  const auto* loaded = std::get_if<TodoListLoadedState>(&state());
  if (!loaded) return result;
  const QDateTime first(QDate(year, 1, 1), QTime(0, 0), Qt::LocalTime);
  const QDateTime last(QDate(year, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
  std::copy_if(loaded->todos.begin(), loaded->todos.end(), std::back_inserter(result), [&](const Todo& todo) {
    return dateTimeInRange(todo.startedAt, first, last) || dateTimeInRange(todo.completedAt, first, last);
  });
  return result;
}

}  // namespace vellora
