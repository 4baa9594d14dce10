#pragma once

#include <QColor>

#include "core/theme/AppButtonType.h"
#include "core/theme/ThemeExtension.h"

namespace vellora {

// The three colours of one button style.
struct AppButtonTypeStyle {
  QColor background;  // fill
  QColor foreground;  // label and icon
  QColor shadow;      // the hard shadow below the button and the fill growing inside the hold button

  // A fully transparent shadow means no shadow and no press movement.
  [[nodiscard]] bool hasShadow() const { return shadow.alpha() > 0; }
  [[nodiscard]] AppButtonTypeStyle lerp(const AppButtonTypeStyle& other, double t) const;

  bool operator==(const AppButtonTypeStyle&) const = default;
};

// One style per AppButtonType, light and dark.
class AppButtonThemeExtension final : public ThemeExtensionOf<AppButtonThemeExtension> {
 public:
  AppButtonThemeExtension(AppButtonTypeStyle primary, AppButtonTypeStyle secondary, AppButtonTypeStyle ghost,
                          AppButtonTypeStyle danger);

  [[nodiscard]] static const AppButtonThemeExtension& light();
  [[nodiscard]] static const AppButtonThemeExtension& dark();

  AppButtonTypeStyle primary;
  AppButtonTypeStyle secondary;
  AppButtonTypeStyle ghost;
  AppButtonTypeStyle danger;

  [[nodiscard]] const AppButtonTypeStyle& style(AppButtonType type) const;
  // Every style blended towards `other`'s; without another extension, this one unchanged.
  [[nodiscard]] AppButtonThemeExtension lerp(const AppButtonThemeExtension* other, double t) const;

  bool operator==(const AppButtonThemeExtension&) const = default;
};

}  // namespace vellora
