#pragma once

#include <QQuickWindow>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "ModuleLoader.h"
#include "PluginRegistry.h"
#include "RunnerRules.h"
#include "ScreenDpi.h"
#include "TitleBarTheme.h"
#include "core/platform/PortalColorScheme.h"
#include "plugins/NativePlugins.h"

class QQmlEngine;

namespace vellora::runner {

// Where the engine finds the application module and what it hands to the module's entry point.
struct EngineProject {
  QString modulePath;
  std::vector<std::string> arguments;
};

// What the window asks of the desktop; tests replace any of them.
struct WindowServices {
  std::unique_ptr<ScreenDpi> screenDpi = std::make_unique<QtScreenDpi>();
  std::unique_ptr<TitleBarTheme> titleBarTheme = std::make_unique<X11TitleBarTheme>();
  std::unique_ptr<SystemColorScheme> colorScheme;  // the portal when absent
  PluginFactory plugins = makeNativePlugin;
  int firstFrameTimeoutMs = kFirstFrameTimeoutMs;
};

// The main window: hosts the QML engine, loads the application module into it, registers the native plugins
// on the platform channel and shows itself once the module has put its first scene into it.
class EngineWindow final : public QQuickWindow {
  Q_OBJECT

 public:
  explicit EngineWindow(EngineProject project);
  EngineWindow(EngineProject project, WindowServices services);
  ~EngineWindow() override;

  // Creates the hidden native window at origin and size (logical pixels) scaled by the DPI of the screen
  // nearest the origin and fitted into that screen's free area (fittedWindowRect), then starts the engine and the
  // module. Returns false, with `error()` set, when the window, the engine or the module cannot be created; the window
  // is then never shown.
  bool create(const QString& title, QPoint origin, QSize size);

  [[nodiscard]] const QString& error() const { return error_; }
  [[nodiscard]] QQmlEngine* engine() const { return engine_.get(); }
  [[nodiscard]] PluginRegistry& channel() { return registry_; }

 signals:
  // The window was shown: on the module's first scene, or when that took longer than the timeout.
  void shownOnFirstFrame(bool timedOut);

 private:
  bool startEngine();
  // Deletes, while the engine and the fonts are still there, the views' delegates that were handed to the
  // application object after `heldBefore` was taken, as deeply as views nest.
  static void deleteReleasedDelegates(const QObjectList& heldBefore);
  static constexpr int kMaxDelegateNesting = 64;
  void showWhenReady();
  void revealOnce(bool timedOut);
  void applyTitleBarTheme();
  void placeNative(const QRect& deviceRect);

  EngineProject project_;
  WindowServices services_;
  PluginRegistry registry_;
  ModuleLoader loader_;
  std::unique_ptr<QQmlEngine> engine_;
  ModuleHost host_;
  QTimer firstFrameTimeout_;
  bool revealed_ = false;
  QString error_;
};

}  // namespace vellora::runner
