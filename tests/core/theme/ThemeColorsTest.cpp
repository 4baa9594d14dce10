#include <gtest/gtest.h>

#include <QMetaEnum>

#include "core/theme/AppButtonThemeExtension.h"
#include "core/theme/AppTheme.h"
#include "core/theme/ColorMath.h"
#include "core/theme/CustomColors.h"
#include "core/theme/MyBreakpoints.h"
#include "core/theme/TonalPalette.h"

using namespace vellora;

namespace {

QRgb rgba(const QColor& c) { return c.rgba(); }

TEST(CustomColorsTest, GoldenTables) {
  struct Row {
    const char* role;
    QRgb light, dark;
    QColor CustomColors::*field;
  };
  const Row rows[] = {{"background", 0xFFFFFFFF, 0xFF131112, &CustomColors::background},
                      {"foreground", 0xFF131112, 0xFFFFFFFF, &CustomColors::foreground},
                      {"surface", 0xFFF4F4F4, 0xFF2C2C2C, &CustomColors::surface},
                      {"secondaryForeground", 0xFFC8C8C8, 0xFF505050, &CustomColors::secondaryForeground},
                      {"hint", 0xFFB7B7B7, 0xFF565656, &CustomColors::hint},
                      {"surfaceVariant", 0xFFE9E8E8, 0xFF1E1E1E, &CustomColors::surfaceVariant}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.role);
    EXPECT_EQ(rgba(CustomColors::light().*row.field), row.light);
    EXPECT_EQ(rgba(CustomColors::dark().*row.field), row.dark);
  }
}

TEST(AppButtonThemeExtensionTest, GoldenTables) {
  struct Row {
    AppButtonType type;
    QRgb light[3], dark[3];
  };
  const Row rows[] = {
      {AppButtonType::primary, {0xFF131112, 0xFFFFFFFF, 0xFF969696}, {0xFFFFFFFF, 0xFF131112, 0xFF6E6E6E}},
      {AppButtonType::secondary, {0xFFF4F4F4, 0xFF131112, 0xFFC8C8C8}, {0xFF2C2C2C, 0xFFFFFFFF, 0xFF505050}},
      {AppButtonType::ghost, {0x00000000, 0xFF131112, 0x00000000}, {0x00000000, 0xFFFFFFFF, 0x00000000}},
      {AppButtonType::danger, {0xFFD93A2E, 0xFFFFFFFF, 0xFF982920}, {0xFFE04C40, 0xFFFFFFFF, 0xFF962D24}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(toString(row.type).toStdString());
    for (const auto& [extension, expected] : {std::pair{&AppButtonThemeExtension::light(), row.light},
                                              std::pair{&AppButtonThemeExtension::dark(), row.dark}}) {
      const auto& style = extension->style(row.type);
      EXPECT_EQ(rgba(style.background), expected[0]);
      EXPECT_EQ(rgba(style.foreground), expected[1]);
      EXPECT_EQ(rgba(style.shadow), expected[2]);
      EXPECT_EQ(style.hasShadow(), row.type != AppButtonType::ghost);
    }
  }
}

TEST(AppThemeTest, LightAndDarkSettings) {
  struct Row {
    const std::shared_ptr<const AppTheme>& theme;
    Brightness brightness;
    QRgb ink, page, primary;
    const CustomColors& colors;
    const AppButtonThemeExtension& buttons;
  };
  const Row rows[] = {{lightTheme(), Brightness::light, 0xFF131112, 0xFFFFFFFF, 0xFF2FA866, CustomColors::light(),
                       AppButtonThemeExtension::light()},
                      {darkTheme(), Brightness::dark, 0xFFFFFFFF, 0xFF131112, 0xFF6FD39A, CustomColors::dark(),
                       AppButtonThemeExtension::dark()}};
  for (const auto& row : rows) {
    const AppTheme& theme = *row.theme;
    SCOPED_TRACE(row.brightness == Brightness::dark ? "dark" : "light");
    EXPECT_EQ(theme.brightness, row.brightness);
    EXPECT_EQ(theme.colorScheme.brightness, row.brightness);
    EXPECT_EQ(rgba(theme.colorScheme.primary), row.primary);
    EXPECT_EQ(rgba(theme.textColor), row.ink);
    EXPECT_EQ(rgba(theme.iconColor), row.ink);
    EXPECT_EQ(rgba(theme.scaffoldBackground), row.page);
    EXPECT_EQ(rgba(theme.appBar.background), row.page);
    EXPECT_EQ(rgba(theme.appBar.foreground), row.ink);
    EXPECT_EQ(theme.appBar.leadingWidth, 72);
    EXPECT_EQ(theme.appBar.actionsRightInset, 16);
    EXPECT_EQ(theme.dialogRadius, 18);
    EXPECT_EQ(theme.bottomSheetTopRadius, 18);
    EXPECT_EQ(theme.fontFamily, "Reqular");
    // The type scale keeps the standard sizes; only colour and family are the theme's.
    EXPECT_EQ(theme.textStyles[0], (TextStyleSpec{"displayLarge", 57, 400, 64}));
    EXPECT_EQ(theme.textStyles[9], (TextStyleSpec{"bodyLarge", 16, 400, 24}));
    EXPECT_EQ(theme.textStyles[14], (TextStyleSpec{"labelSmall", 11, 500, 16}));
    // Three extensions in their fixed order, each found by its type.
    ASSERT_EQ(theme.extensions.size(), 3u);
    EXPECT_EQ(theme.extensions[0]->type(), typeid(CustomColors));
    EXPECT_EQ(theme.extensions[1]->type(), typeid(ResponsiveBreakpointTheme<MyBreakpoints>));
    EXPECT_EQ(theme.extensions[2]->type(), typeid(AppButtonThemeExtension));
    EXPECT_EQ(theme.require<CustomColors>(), row.colors);
    EXPECT_EQ(theme.require<AppButtonThemeExtension>(), row.buttons);
  }
  // Built once and shared.
  EXPECT_EQ(lightTheme().get(), themeFor(Brightness::light).get());
  EXPECT_EQ(darkTheme().get(), themeFor(Brightness::dark).get());
}

TEST(AppThemeTest, EveryTextRoleNamesItsOwnStyle) {
  // AppText indexes the styles by TextRole: the enum and the table must not drift apart.
  const QMetaEnum roles = QMetaEnum::fromType<TextRole::Role>();
  ASSERT_EQ(roles.keyCount(), kTextRoleCount);
  for (int i = 0; i < roles.keyCount(); ++i) {
    QString name = QString::fromLatin1(roles.key(i));
    name[0] = name[0].toLower();
    EXPECT_EQ(roles.value(i), i);
    EXPECT_EQ(lightTheme()->textStyles[i].role, name);
    EXPECT_EQ(darkTheme()->textStyles[i], lightTheme()->textStyles[i]);
  }
  // The kit's own sizes: the type scale's line heights are kept, the kit's styles keep the font's own.
  EXPECT_EQ(lightTheme()->textStyles[TextRole::Content], (TextStyleSpec{"content", 15, 400, 0}));
  EXPECT_EQ(lightTheme()->textStyles[TextRole::ButtonSmall], (TextStyleSpec{"buttonSmall", 13, 600, 0, true}));
  EXPECT_EQ(lightTheme()->textStyles[TextRole::DotMark], (TextStyleSpec{"dotMark", 18, 700, 0}));
}

TEST(AppThemeTest, SchemeFollowsTheSeedTones) {
  // Roles sit at their tonal-spot tones: lightness is exact, the error hue stays red.
  struct Row {
    const char* role;
    QColor ColorScheme::*field;
    double lightTone, darkTone;
  };
  const Row rows[] = {{"error", &ColorScheme::error, 40, 80},          {"onError", &ColorScheme::onError, 100, 20},
                      {"onPrimary", &ColorScheme::onPrimary, 100, 20}, {"surface", &ColorScheme::surface, 98, 6},
                      {"onSurface", &ColorScheme::onSurface, 10, 90},  {"outline", &ColorScheme::outline, 50, 60}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.role);
    EXPECT_NEAR(TonalPalette::lightness(lightTheme()->colorScheme.*row.field), row.lightTone, 0.6);
    EXPECT_NEAR(TonalPalette::lightness(darkTheme()->colorScheme.*row.field), row.darkTone, 0.6);
  }
  const QColor error = lightTheme()->colorScheme.error;
  EXPECT_GT(error.red(), error.green() * 2);
  // The neutral roles carry the seed's green hue, faintly.
  const double seedHue = TonalPalette::hueOf(argb(kThemeSeedColor));
  EXPECT_NEAR(TonalPalette::hueOf(lightTheme()->colorScheme.onSurface), seedHue, 20);
}

TEST(TonalPaletteTest, EveryToneKeepsItsLightnessInsideSrgb) {
  for (double hue : {0.0, 25.0, 140.0, 260.0}) {
    const TonalPalette palette(hue, 84);
    for (double tone : {0.0, 10.0, 40.0, 50.0, 80.0, 95.0, 100.0}) {
      SCOPED_TRACE(testing::Message() << "hue " << hue << " tone " << tone);
      EXPECT_NEAR(TonalPalette::lightness(palette.tone(tone)), tone, 0.6);
    }
  }
  EXPECT_EQ(rgba(TonalPalette(140, 36).tone(100)), 0xFFFFFFFFu);
  EXPECT_EQ(rgba(TonalPalette(140, 36).tone(0)), 0xFF000000u);
}

TEST(ThemeLerpTest, ColoursBlendPerChannelAndForeignExtensionsAreIgnored) {
  const CustomColors& light = CustomColors::light();
  const CustomColors& dark = CustomColors::dark();
  EXPECT_EQ(light.lerp(&dark, 0), light);
  EXPECT_EQ(light.lerp(&dark, 1), dark);
  EXPECT_EQ(light.lerp(nullptr, 0.7), light);
  // background 0xFFFFFFFF -> 0xFF131112 halfway: each channel rounded.
  EXPECT_EQ(rgba(light.lerp(&dark, 0.5).background), 0xFF898889u);
  // Through the generic interface an extension of another type leaves the first one unchanged.
  const auto foreign = light.lerpExtension(&AppButtonThemeExtension::dark(), 0.5);
  EXPECT_EQ(*static_cast<const CustomColors*>(foreign.get()), light);

  const auto& lightButtons = AppButtonThemeExtension::light();
  const auto& darkButtons = AppButtonThemeExtension::dark();
  EXPECT_EQ(lightButtons.lerp(&darkButtons, 0), lightButtons);
  EXPECT_EQ(lightButtons.lerp(&darkButtons, 1), darkButtons);
  EXPECT_EQ(lightButtons.lerp(nullptr, 0.3), lightButtons);
  // The ghost fill stays transparent, its label blends.
  const auto half = lightButtons.lerp(&darkButtons, 0.5);
  EXPECT_EQ(half.ghost.background.alpha(), 0);
  EXPECT_EQ(rgba(half.ghost.foreground), rgba(lerpColor(argb(0xFF131112), argb(0xFFFFFFFF), 0.5)));

  // A whole theme: colours blend, brightness switches at the half.
  const AppTheme early = AppTheme::lerp(*lightTheme(), *darkTheme(), 0.25);
  EXPECT_EQ(early.brightness, Brightness::light);
  EXPECT_EQ(early.require<CustomColors>(), light.lerp(&dark, 0.25));
  EXPECT_EQ(AppTheme::lerp(*lightTheme(), *darkTheme(), 0.5).brightness, Brightness::dark);
  EXPECT_EQ(AppTheme::lerp(*lightTheme(), *darkTheme(), 1).require<AppButtonThemeExtension>(), darkButtons);
}

TEST(ColorMathTest, LuminanceAndBlending) {
  EXPECT_DOUBLE_EQ(relativeLuminance(argb(0xFFFFFFFF)), 1.0);
  EXPECT_DOUBLE_EQ(relativeLuminance(argb(0xFF000000)), 0.0);
  EXPECT_LT(relativeLuminance(argb(0xFF2FA866)), 0.5);
  // White at 6 % over a transparent fill, and black at 25 % over an opaque colour.
  const QColor hover = alphaBlend(QColor(255, 255, 255, qRound(0.06 * 255)), argb(0x00000000));
  EXPECT_EQ(rgba(hover), qRgba(255, 255, 255, 15));
  EXPECT_EQ(rgba(alphaBlend(QColor(0, 0, 0, 64), argb(0xFFFFFFFF))), 0xFFBFBFBFu);
}

}  // namespace
