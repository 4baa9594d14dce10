#pragma once

#include <QString>

namespace vellora {

// The four looks of a button; each picks the style of the same name in AppButtonThemeExtension.
enum class AppButtonType { primary, secondary, ghost, danger };

// The three button sizes; see appButtonSizeMetrics for their dimensions.
enum class AppButtonSize { large, medium, small };

// Dimensions of one button size, in logical pixels.
struct AppButtonSizeMetrics {
  double height;             // body height, and the width of a square button
  double horizontalPadding;  // space left and right of the content
  double fontSize;           // label size

  bool operator==(const AppButtonSizeMetrics&) const = default;
};

[[nodiscard]] AppButtonSizeMetrics appButtonSizeMetrics(AppButtonSize size);

// "AppButtonType.primary", "AppButtonSize.large", ...
[[nodiscard]] QString toString(AppButtonType type);
[[nodiscard]] QString toString(AppButtonSize size);

}  // namespace vellora
