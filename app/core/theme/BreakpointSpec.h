#pragma once

#include <concepts>

namespace vellora {

// A layout class that applies from a smallest window width on: any enumeration with a `minWidth(value)`
// (logical pixels) found next to it.
template <typename T>
concept BreakpointSpec = requires(T breakpoint) {
  { minWidth(breakpoint) } -> std::convertible_to<double>;
};

}  // namespace vellora
