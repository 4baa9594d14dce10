#pragma once

#include <QString>

namespace vellora {

// The two faces behind the theme's families, built into the library from the distribution's Inter package:
// kRegularFontFamily draws Inter Regular (and Inter Semi Bold where a text asks for a heavier weight),
// kSemiBoldFontFamily draws Inter Semi Bold whatever weight a text asks for.
struct AppFontFace {
  QString family;    // the theme's family name that QML sets
  QString resource;  // the font file in the library's resources
};
[[nodiscard]] const AppFontFace& regularFontFace();
[[nodiscard]] const AppFontFace& semiBoldFontFace();

// The colour emoji family that the theme's families fall back to where Inter has no glyph (an emoji in a task
// title), from the distribution's package fonts-noto-color-emoji. Without that font installed the fallback is
// fontconfig's own choice, which draws emoji as boxes on a bare system.
inline constexpr const char* kEmojiFontFamily = "Noto Color Emoji";

// Starts registering both faces with the application's font database on a thread of its own (reading the two
// files and, the first time, the system's font configuration take a while), so that installAppFonts() finds
// them ready. Needs a QGuiApplication. Runs once per process; later calls do nothing.
void startRegisteringAppFonts();

// Registers both faces with the application's font database (or waits for startRegisteringAppFonts() to have
// done it), makes the theme's family names resolve to them and
// makes the regular family the application's default font, so that a text without a family is drawn the same.
// Both families fall back to kEmojiFontFamily before any other font.
// Needs a QGuiApplication. Runs once per process; later calls do nothing. A face that cannot be loaded is a
// broken build: it throws std::runtime_error naming the file.
void installAppFonts();

}  // namespace vellora
