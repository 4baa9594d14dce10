#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/di/EmptyState.h"

namespace vellora {

// A calendar range that has not been asked for yet (the state at creation).
using TodoFromDayInitialState = EmptyState<struct TodoFromDayInitialStateTag>;
using TodoFromDayLoadingState = EmptyState<struct TodoFromDayLoadingStateTag>;
// The project's tasks that start or end between the two days, with the range they were asked for.
struct TodoFromDayLoadedState {
  std::vector<Todo> todos;
  QDateTime from;
  QDateTime to;
  std::int64_t projectId = 0;
  friend bool operator==(const TodoFromDayLoadedState&, const TodoFromDayLoadedState&) = default;
};
struct TodoFromDayErrorState {
  QString message;
  friend bool operator==(const TodoFromDayErrorState&, const TodoFromDayErrorState&) = default;
};

// One task of a loaded range that a change event touched: the row as the range held it (empty: it was not
// listed) and the row as it holds it now (empty: it left the range). At least one of the two is set.
struct TodoFromDayChange {
  std::optional<Todo> before;
  std::optional<Todo> after;
  [[nodiscard]] std::int64_t id() const { return before ? before->id : after->id; }
  friend bool operator==(const TodoFromDayChange&, const TodoFromDayChange&) = default;
};

using TodoFromDayState =
    std::variant<TodoFromDayInitialState, TodoFromDayLoadingState, TodoFromDayLoadedState, TodoFromDayErrorState>;

}  // namespace vellora
