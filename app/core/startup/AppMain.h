#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <functional>
#include <memory>

#include "core/di/ProviderScope.h"
#include "core/startup/RootView.h"
#include "core/startup/StartupFailure.h"
#include "core/startup/StartupSequence.h"

namespace vellora {

class AppLocale;
class BaseAnalytics;
class LocaleChanger;
class ScriptGarbageCollection;
class ThemeScope;
struct ModuleHost;

// The module's start: the loading screen at once, then the start-up sequence, then the root scope (bound over
// the built container by RootScope), the theme and the texts, and MainApp on its first page; once MainApp shows,
// the platform's requests for the notification settings open the permission dialog over it.
// A failing step other than the MCP start ends in `onFailure` with the error; by default that prints it once,
// shows it (failure()) in a window of its own in the stored language, and ends the application with exit code 1
// once that window is closed, so no window waits forever for a view that will not come.
class AppMain : public QObject {
  Q_OBJECT

 public:
  // How long start-up waits for the loading screen's first frame before it goes on regardless.
  static constexpr int kStartWithoutFrameMs = 500;

  struct Options {
    StartupSequence::Options startup;
    std::function<void(const QString& error)> onFailure;
    // Where the app-opened event goes; null: the application's facade.
    BaseAnalytics* analytics = nullptr;
  };

  AppMain(ModuleHost& host, Options options, QObject* parent = nullptr);
  ~AppMain() override;

  // Shows the loading screen and starts the sequence. False, with error() set, when not even the loading
  // screen can be created.
  bool start();

  [[nodiscard]] const QString& error() const { return error_; }
  [[nodiscard]] RootView& rootView() { return rootView_; }
  [[nodiscard]] ProviderScope& scope() { return scope_; }
  // Set once the sequence has finished.
  [[nodiscard]] const StartedApp& started() const { return started_; }
  // What the user is told of the failure, once start-up has failed: in the stored language, or the start
  // language when none is stored (or the preferences cannot be read).
  [[nodiscard]] const StartupFailure& failure() const { return failure_; }

  // Prints and logs the failure's reason, shows it in a StartupFailureWindow in place of the other windows, and
  // ends the application's event loop with exit code 1 when that window is closed (at once without a GUI).
  static void exitWithError(const StartupFailure& failure);

  // The orderly end, run when the application's event loop has quit (the window closed, or SIGTERM): the MCP
  // endpoint stops accepting requests, then the database finishes its queue and settles every future, so no
  // acknowledged write is lost and nothing waits on the event loop while the application object goes.
  void shutDown();

 signals:
  void mainAppShown(vellora::FirstPage page);

 private:
  void runSequence();
  void showRootView(StartedApp started);
  // `cause`: the failing step's exception, when there is one.
  void fail(const QString& error, const std::exception* cause = nullptr);
  [[nodiscard]] AppLocale failureLocale() const;

  ModuleHost& host_;
  QPointer<QQmlEngine> engine_;
  Options options_;
  StartupSequence sequence_;
  RootView rootView_;
  ProviderScope scope_;
  std::unique_ptr<ThemeScope> theme_;
  std::unique_ptr<LocaleChanger> locale_;
  std::unique_ptr<ScriptGarbageCollection> garbage_;
  StartedApp started_;
  bool sequenceStarted_ = false;
  QString error_;
  StartupFailure failure_;
};

}  // namespace vellora
