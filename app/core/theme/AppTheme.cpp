#include "core/theme/AppTheme.h"

#include "core/theme/AppButtonThemeExtension.h"
#include "core/theme/ColorMath.h"
#include "core/theme/CustomColors.h"
#include "core/theme/MyBreakpoints.h"

namespace vellora {

namespace {

// The standard type scale (sizes, weights and line heights), then the sizes that the kit and the screens draw
// and the scale lacks, in the order of TextRole.
std::array<TextStyleSpec, kTextRoleCount> standardTextStyles() {
  return {{{"displayLarge", 57, 400, 64},
           {"displayMedium", 45, 400, 52},
           {"displaySmall", 36, 400, 44},
           {"headlineLarge", 32, 400, 40},
           {"headlineMedium", 28, 400, 36},
           {"headlineSmall", 24, 400, 32},
           {"titleLarge", 22, 400, 28},
           {"titleMedium", 16, 500, 24},
           {"titleSmall", 14, 500, 20},
           {"bodyLarge", 16, 400, 24},
           {"bodyMedium", 14, 400, 20},
           {"bodySmall", 12, 400, 16},
           {"labelLarge", 14, 500, 20},
           {"labelMedium", 12, 500, 16},
           {"labelSmall", 11, 500, 16},
           {"content", 15, 400, 0},
           {"caption", 13, 400, 0},
           {"rowTitle", 15, 600, 0},
           {"rowLabel", 15, 500, 0},
           {"controlLabel", 14, 600, 0},
           {"sectionTitle", 20, 700, 0},
           {"pageTitle", 20, 600, 0},
           {"screenHeadingLarge", 32, 700, 0},
           {"screenHeadingMedium", 28, 700, 0},
           {"heroTitle", 28, 800, 0},
           {"placeholderTitle", 22, 600, 0},
           {"dialogTitle", 17, 600, 0},
           {"alertTitle", 19, 600, 0, true},
           {"buttonLarge", 15, 600, 0, true},
           {"buttonMedium", 14, 600, 0, true},
           {"buttonSmall", 13, 600, 0, true},
           {"badge", 12, 600, 0, true},
           {"countBadge", 11, 600, 0, true},
           {"pickerNumber", 24, 400, 0, true},
           {"pickerHeader", 15, 400, 0, true},
           {"wheelEntry", 20, 400, 0},
           {"initialsLarge", 12, 600, 0},
           {"initialsSmall", 11, 600, 0},
           {"dotMark", 18, 700, 0},
           {"tileTitle", 16, 700, 0},
           {"tileTime", 16, 400, 0}}};
}

std::shared_ptr<const AppTheme> build(Brightness brightness) {
  const bool dark = brightness == Brightness::dark;
  const QColor ink = argb(dark ? 0xFFFFFFFF : 0xFF131112);
  const QColor page = argb(dark ? 0xFF131112 : 0xFFFFFFFF);
  auto theme = std::make_shared<AppTheme>();
  theme->brightness = brightness;
  theme->colorScheme = ColorScheme::fromSeed(argb(kThemeSeedColor), brightness);
  theme->colorScheme.primary = argb(dark ? 0xFF6FD39A : 0xFF2FA866);
  theme->textColor = ink;
  theme->fontFamily = QString::fromLatin1(kRegularFontFamily);
  theme->textStyles = standardTextStyles();
  theme->iconColor = ink;
  theme->scaffoldBackground = page;
  theme->appBar = AppBarSpec{page, ink, 72, 16};
  theme->extensions = {
      std::make_shared<CustomColors>(dark ? CustomColors::dark() : CustomColors::light()),
      std::make_shared<ResponsiveBreakpointTheme<MyBreakpoints>>(
          std::vector<MyBreakpoints>{MyBreakpoints::mobile, MyBreakpoints::desktop}),
      std::make_shared<AppButtonThemeExtension>(dark ? AppButtonThemeExtension::dark()
                                                     : AppButtonThemeExtension::light()),
  };
  return theme;
}

ColorScheme lerpScheme(const ColorScheme& a, const ColorScheme& b, double t) {
  ColorScheme s;
  s.brightness = t < 0.5 ? a.brightness : b.brightness;
  const auto mix = [t](const QColor& x, const QColor& y) { return lerpColor(x, y, t); };
  s.primary = mix(a.primary, b.primary);
  s.onPrimary = mix(a.onPrimary, b.onPrimary);
  s.primaryContainer = mix(a.primaryContainer, b.primaryContainer);
  s.onPrimaryContainer = mix(a.onPrimaryContainer, b.onPrimaryContainer);
  s.secondary = mix(a.secondary, b.secondary);
  s.onSecondary = mix(a.onSecondary, b.onSecondary);
  s.tertiary = mix(a.tertiary, b.tertiary);
  s.onTertiary = mix(a.onTertiary, b.onTertiary);
  s.error = mix(a.error, b.error);
  s.onError = mix(a.onError, b.onError);
  s.surface = mix(a.surface, b.surface);
  s.onSurface = mix(a.onSurface, b.onSurface);
  s.surfaceVariant = mix(a.surfaceVariant, b.surfaceVariant);
  s.onSurfaceVariant = mix(a.onSurfaceVariant, b.onSurfaceVariant);
  s.outline = mix(a.outline, b.outline);
  return s;
}

}  // namespace

AppTheme AppTheme::lerp(const AppTheme& from, const AppTheme& to, double t) {
  AppTheme result = t < 0.5 ? from : to;
  result.colorScheme = lerpScheme(from.colorScheme, to.colorScheme, t);
  result.textColor = lerpColor(from.textColor, to.textColor, t);
  result.iconColor = lerpColor(from.iconColor, to.iconColor, t);
  result.scaffoldBackground = lerpColor(from.scaffoldBackground, to.scaffoldBackground, t);
  result.appBar.background = lerpColor(from.appBar.background, to.appBar.background, t);
  result.appBar.foreground = lerpColor(from.appBar.foreground, to.appBar.foreground, t);
  result.extensions.clear();
  for (const auto& extension : from.extensions) {
    const ThemeExtension* counterpart = nullptr;
    for (const auto& candidate : to.extensions) {
      if (candidate->type() == extension->type()) counterpart = candidate.get();
    }
    result.extensions.push_back(extension->lerpExtension(counterpart, t));
  }
  return result;
}

const std::shared_ptr<const AppTheme>& lightTheme() {
  static const std::shared_ptr<const AppTheme> theme = build(Brightness::light);
  return theme;
}

const std::shared_ptr<const AppTheme>& darkTheme() {
  static const std::shared_ptr<const AppTheme> theme = build(Brightness::dark);
  return theme;
}

const std::shared_ptr<const AppTheme>& themeFor(Brightness brightness) {
  return brightness == Brightness::dark ? darkTheme() : lightTheme();
}

}  // namespace vellora
