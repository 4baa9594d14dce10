#pragma once

#include <stdexcept>
#include <vector>

#include "core/theme/BreakpointSpec.h"
#include "core/theme/ThemeExtension.h"

namespace vellora {

class AppTheme;

// The ordered breakpoints (ascending smallest width) that a theme carries; resolves the one that applies to a
// window width. The type key includes T, so a theme finds it only when asked with the same enumeration.
template <BreakpointSpec T>
class ResponsiveBreakpointTheme final : public ThemeExtensionOf<ResponsiveBreakpointTheme<T>> {
 public:
  explicit ResponsiveBreakpointTheme(std::vector<T> breakpoints) : breakpoints_(std::move(breakpoints)) {
    if (breakpoints_.empty()) throw std::invalid_argument("ResponsiveBreakpointTheme needs at least one breakpoint");
  }

  [[nodiscard]] const std::vector<T>& breakpoints() const { return breakpoints_; }

  // The entry i with minWidth(i) <= width < minWidth(i + 1); a width matching no such pair (below the first
  // entry, at or past the last one's start, or not a number) gives the last entry.
  [[nodiscard]] T resolveBreakpoint(double width) const {
    for (std::size_t i = 0; i + 1 < breakpoints_.size(); ++i) {
      if (minWidth(breakpoints_[i]) <= width && width < minWidth(breakpoints_[i + 1])) return breakpoints_[i];
    }
    return breakpoints_.back();
  }

  // Nothing to blend: the first extension until t reaches 0.5, then the second (when there is one).
  [[nodiscard]] ResponsiveBreakpointTheme lerp(const ResponsiveBreakpointTheme* other, double t) const {
    return (other == nullptr || t < 0.5) ? *this : *other;
  }

  // The breakpoint of `theme` for the window width. A theme without this extension is a programming error.
  [[nodiscard]] static T of(const AppTheme& theme, double windowWidth);

  bool operator==(const ResponsiveBreakpointTheme&) const = default;

 private:
  std::vector<T> breakpoints_;
};

}  // namespace vellora
