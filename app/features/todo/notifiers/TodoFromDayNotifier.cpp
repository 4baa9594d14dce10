#include "features/todo/notifiers/TodoFromDayNotifier.h"

#include <algorithm>

#include "core/utils/DateExtensions.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoFromDayNotifier::TodoFromDayNotifier(TodoRepository& todos, QObject* parent) : StateHolder(parent), todos_(todos) {
  connect(&todos_, &TodoRepository::changed, this, [this] {
    if (isLoading()) {
      changedDuringLoad_ = true;
      return;
    }
    refresh();
  });
}

namespace {

auto loadedRange(const QDateTime& from, const QDateTime& to, std::int64_t projectId) {
  return [from, to, projectId](std::vector<Todo> todos) -> TodoFromDayState {
    return TodoFromDayLoadedState{std::move(todos), from, to, projectId};
  };
}

TodoFromDayState failedRange(const QString& message) { return TodoFromDayErrorState{message}; }

}  // namespace

QFuture<void> TodoFromDayNotifier::fetch(const QDateTime& from, const QDateTime& to, std::int64_t projectId) {
  return load(TodoFromDayLoadingState{}, todos_.getTodosFromRange(from, to, projectId),
              loadedRange(from, to, projectId), failedRange);
}

void TodoFromDayNotifier::refresh() {
  const auto* loaded = std::get_if<TodoFromDayLoadedState>(&state());
  if (!loaded) return;
  reload(todos_.getTodosFromRange(loaded->from, loaded->to, loaded->projectId),
         loadedRange(loaded->from, loaded->to, loaded->projectId), failedRange);
}

void TodoFromDayNotifier::answered() {
  if (std::exchange(changedDuringLoad_, false)) refresh();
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
  const QDateTime dayEnd = lastSecondOfLocalDay(day);
  const auto within = [&](const QDateTime& value) { return value >= dayStart && value <= dayEnd; };
  return within(start) || within(end) || (start < dayStart && end > dayEnd);
}

}  // namespace vellora
