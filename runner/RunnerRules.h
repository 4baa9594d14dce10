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

// What the desktop offers the main window: the displays that the environment names, whether each answers a
// connection, and which of Qt's platform plugins are installed.
struct DisplayEnvironment {
  QString qpaPlatform;     // QT_QPA_PLATFORM
  QString x11Display;      // DISPLAY
  QString waylandDisplay;  // WAYLAND_DISPLAY
  bool x11Answers = false;
  bool waylandAnswers = false;
  bool xcbPluginInstalled = false;
  bool waylandPluginInstalled = false;
};

// The Qt platform to open the main window on, or why none can open.
struct PlatformChoice {
  QString platform;  // for QT_QPA_PLATFORM; empty when the environment names one already (Qt then decides)
  QString error;     // set when no display can be used: what is missing, in the user's terms
};

// A named platform is Qt's to use. Otherwise X11 when its display answers (also in a Wayland session, through
// Xwayland: the window is placed, raised and themed there), else Wayland; the plugin of the chosen one must be
// installed. Without either the error names each display and what stopped it.
[[nodiscard]] PlatformChoice choosePlatform(const DisplayEnvironment& environment);

}  // namespace vellora::runner
