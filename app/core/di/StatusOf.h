#pragma once

#include <type_traits>
#include <variant>

namespace vellora {

// The `Status` of a state family's current member, for a family whose members stand in the order of the enum's
// values. The members are named at the call, so a family that gains, loses or reorders one fails to compile there
// rather than showing the wrong form:
//
//   statusOf<LoadStatus::Status, TodoListLoadingState, TodoListLoadedState, TodoListErrorState>(list->state())
template <class Status, class... Members, class State>
requires(!std::is_pointer_v<State>) [[nodiscard]] Status statusOf(const State& state) {
  static_assert(std::is_same_v<State, std::variant<Members...>>, "the family's members, in the enum's order");
  return static_cast<Status>(state.index());
}

// The same for a holder that may not be there yet (a screen model before its scope is bound), which reads as the
// enum's first value: Loading, Initial.
template <class Status, class... Members, class Holder>
[[nodiscard]] Status statusOf(const Holder* holder) {
  return holder ? statusOf<Status, Members...>(holder->state()) : Status{};
}

}  // namespace vellora
