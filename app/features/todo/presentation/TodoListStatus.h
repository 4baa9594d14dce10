#pragma once

#include <type_traits>
#include <variant>

#include "core/ui/ScreenStatus.h"
#include "features/todo/notifiers/TodoListNotifier.h"

namespace vellora {

// What a screen over a task list shows: loading until the list has a notifier and an answer, then its rows or
// its error.
[[nodiscard]] inline LoadStatus::Status listStatus(const TodoListNotifier* list) {
  // The state family's alternatives are in the enum's order.
  static_assert(std::is_same_v<std::variant_alternative_t<LoadStatus::Loading, TodoListState>, TodoListLoadingState>);
  static_assert(std::is_same_v<std::variant_alternative_t<LoadStatus::Loaded, TodoListState>, TodoListLoadedState>);
  static_assert(std::is_same_v<std::variant_alternative_t<LoadStatus::Error, TodoListState>, TodoListErrorState>);
  if (list == nullptr) return LoadStatus::Loading;
  return static_cast<LoadStatus::Status>(list->state().index());
}

}  // namespace vellora
