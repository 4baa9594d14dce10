#pragma once

class QWindow;

namespace vellora::runner {

// Tells the window manager whether to draw the window's frame dark or light.
class TitleBarTheme {
 public:
  virtual ~TitleBarTheme() = default;
  virtual void apply(QWindow& window, bool dark) = 0;
};

// On X11, the theme variant hint that GTK-based window managers and decorations read (_GTK_THEME_VARIANT).
// Elsewhere (Wayland, offscreen) it does nothing: the compositor follows the desktop's own setting.
class X11TitleBarTheme final : public TitleBarTheme {
 public:
  void apply(QWindow& window, bool dark) override;
};

}  // namespace vellora::runner
