#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/theme/Brightness.h"
#include "core/theme/ColorScheme.h"
#include "core/theme/ResponsiveBreakpointTheme.h"
#include "core/theme/TextRole.h"
#include "core/theme/ThemeExtension.h"

namespace vellora {

// One text style: size and line height in logical pixels, weight as a CSS weight. The type scale's styles carry
// its line heights; the kit's own styles carry 0, the font's own line spacing, on which their screens are laid out.
struct TextStyleSpec {
  QString role;  // "displayLarge" ... "labelSmall", then the kit's own ("content" ... "dotMark")
  double fontSize;
  int fontWeight;
  double lineHeight;
  bool labelFamily = false;  // drawn in the kit's label family "SemiBold" instead of the theme's

  bool operator==(const TextStyleSpec&) const = default;
};

// The application bar of pages.
struct AppBarSpec {
  QColor background;
  QColor foreground;
  double leadingWidth = 72;       // the area of the back button
  double actionsRightInset = 16;  // space between the last action and the right edge

  bool operator==(const AppBarSpec&) const = default;
};

// Everything one theme fixes: brightness, colour scheme, text, icons, page, app bar, modal shapes, and its
// extensions (CustomColors, ResponsiveBreakpointTheme<MyBreakpoints>, AppButtonThemeExtension, in that order).
class AppTheme {
 public:
  Brightness brightness = Brightness::light;
  ColorScheme colorScheme;
  QColor textColor;
  QString fontFamily;                                    // of every text style
  std::array<TextStyleSpec, kTextRoleCount> textStyles;  // indexed by TextRole::Role
  QColor iconColor;
  QColor scaffoldBackground;
  AppBarSpec appBar;
  double dialogRadius = 18;          // dialogs: every corner, no border
  double bottomSheetTopRadius = 18;  // bottom sheets: top corners only, no border
  std::vector<std::shared_ptr<const ThemeExtension>> extensions;

  // The extension stored under T's type key, or none.
  template <typename T>
  [[nodiscard]] const T* extension() const {
    for (const auto& candidate : extensions) {
      if (candidate->type() == typeid(T)) return static_cast<const T*>(candidate.get());
    }
    return nullptr;
  }

  // The extension of type T; a theme without it is a programming error (std::logic_error).
  template <typename T>
  [[nodiscard]] const T& require() const {
    if (const T* found = extension<T>()) return *found;
    throw std::logic_error(std::string("The theme has no extension ") + typeid(T).name());
  }

  // The theme at step t from `from` to `to`: colours blend, extensions blend by their own rule, everything else
  // (brightness, fonts, sizes) switches at t = 0.5.
  [[nodiscard]] static AppTheme lerp(const AppTheme& from, const AppTheme& to, double t);
};

// The two themes, built at first use and shared for the life of the process.
[[nodiscard]] const std::shared_ptr<const AppTheme>& lightTheme();
[[nodiscard]] const std::shared_ptr<const AppTheme>& darkTheme();
[[nodiscard]] const std::shared_ptr<const AppTheme>& themeFor(Brightness brightness);

// The seed of both colour schemes.
inline constexpr QRgb kThemeSeedColor = 0xFF2FA866;
// The families named by the kit; installAppFonts() (AppFonts.h) puts Inter's faces behind them.
inline constexpr const char* kRegularFontFamily = "Reqular";
inline constexpr const char* kSemiBoldFontFamily = "SemiBold";

template <BreakpointSpec T>
T ResponsiveBreakpointTheme<T>::of(const AppTheme& theme, double windowWidth) {
  return theme.require<ResponsiveBreakpointTheme<T>>().resolveBreakpoint(windowWidth);
}

}  // namespace vellora
