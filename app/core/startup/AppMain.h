#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "core/di/ProviderScope.h"
#include "core/startup/RootView.h"
#include "core/startup/StartupSequence.h"

namespace vellora {

class LocaleChanger;
class ThemeScope;
struct ModuleHost;

// The module's start: the loading screen at once, then the start-up sequence, then the root scope (with
// `dependProvider` bound to the built container), the theme and the texts, and MainApp on its first page.
// A failing step other than the MCP start ends in `onFailure` with the error; by default that prints it and
// ends the application with exit code 1, so no window waits forever for a view that will not come.
class AppMain : public QObject {
  Q_OBJECT

 public:
  struct Options {
    StartupSequence::Options startup;
    std::function<void(const QString& error)> onFailure;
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

  // Prints the error and ends the application's event loop with exit code 1.
  static void exitWithError(const QString& error);

 signals:
  void mainAppShown(vellora::FirstPage page);

 private:
  void showRootView(StartedApp started);
  void fail(const QString& error);

  ModuleHost& host_;
  Options options_;
  StartupSequence sequence_;
  RootView rootView_;
  ProviderScope scope_;
  std::unique_ptr<ThemeScope> theme_;
  std::unique_ptr<LocaleChanger> locale_;
  StartedApp started_;
  QString error_;
};

}  // namespace vellora
