#pragma once

#include <QString>

namespace vellora {

// The application's two layouts, in ascending order of their smallest window width.
enum class MyBreakpoints { mobile, desktop };

// Smallest logical window width at which the layout applies: 0 for mobile, 900 for desktop.
[[nodiscard]] double minWidth(MyBreakpoints breakpoint);
// "MyBreakpoints.mobile" or "MyBreakpoints.desktop".
[[nodiscard]] QString toString(MyBreakpoints breakpoint);
// The member's name alone ("mobile", "desktop"), as QML sees it.
[[nodiscard]] QString nameOf(MyBreakpoints breakpoint);
// Wide layouts are every breakpoint after mobile.
[[nodiscard]] inline bool isWide(MyBreakpoints breakpoint) { return static_cast<int>(breakpoint) > 0; }

}  // namespace vellora
