#pragma once

namespace vellora {

// A member of a state family that carries nothing but its kind (an initial, loading or failed state without
// text). `Tag` makes each member a type of its own, so a std::variant tells them apart; members of one family
// compare equal to themselves only.
//
//   using TodoListLoadingState = EmptyState<struct TodoListLoadingTag>;
template <class Tag>
struct EmptyState {
  friend bool operator==(const EmptyState&, const EmptyState&) = default;
};

}  // namespace vellora
