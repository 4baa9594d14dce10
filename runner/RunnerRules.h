#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <vector>

// The decisions the runner makes, as plain functions so that tests pin each of them.
namespace vellora::runner {

inline constexpr const char* kWindowTitle = "Vellora";
inline constexpr QPoint kWindowOrigin{10, 10};
inline constexpr QSize kWindowSize{1280, 720};
// The DPI at which one logical pixel is one device pixel.
inline constexpr double kBaseDpi = 96.0;
// Longest argument handed on, in UTF-16 code units; anything past it is cut off.
inline constexpr int kMaxArgumentLength = 32767;
// The window shows on its first frame; if that never comes, it shows after this long anyway.
inline constexpr int kFirstFrameTimeoutMs = 3000;

enum class ExitCode : int { Closed = 0, StartFailed = 1 };

// The command line after the program name, each argument re-encoded as UTF-8. An argument that is not valid in
// the locale's encoding (UTF-8 here), or that converts to nothing, becomes an empty string and keeps its place.
[[nodiscard]] std::vector<std::string> moduleArguments(int argc, const char* const* argv);
[[nodiscard]] std::string convertArgument(const char* argument);

// The window's rectangle in device pixels: origin and size times DPI / 96, each coordinate truncated towards zero.
[[nodiscard]] QRect scaledWindowRect(QPoint origin, QSize size, double dpi);

// `window` (device pixels) made to fit `available`, the screen's area free of panels (device pixels): where it
// is too big it shrinks to the area less `margin` on each side (or to the whole area when that leaves nothing),
// then it moves inside the area, keeping `margin` from the edges where there is room. An invalid `available`
// (no screen known) leaves the window as it is.
[[nodiscard]] QRect fittedWindowRect(QRect window, QRect available, int margin);

// Whether the title bar should be dark for the desktop portal's "color-scheme" value (0 no preference, 1 prefer
// dark, 2 prefer light). No readable value leaves the title bar as it is.
[[nodiscard]] std::optional<bool> darkTitleBarFor(std::optional<unsigned> colorScheme);

// Registrar names of the six native plugins, in the order in which they are registered.
inline constexpr std::array<const char*, 6> kPluginOrder{"secure_storage", "timezone",       "permissions",
                                                         "audio_recorder", "sqlite_library", "url_launcher"};

// Whether a window can be opened at all: a platform was named, or an X11 or Wayland display is there.
[[nodiscard]] bool displayAvailable(const QString& qpaPlatform, const QString& x11Display,
                                    const QString& waylandDisplay);

}  // namespace vellora::runner
