#pragma once

#include <QFuture>
#include <QObject>
#include <functional>

namespace vellora {

// Hears the application's lifecycle: a pause (the application is hidden or suspended) and a request to exit.
// The platform layer reports them through notifyPaused and requestExit; on a plain quit the exit handler still
// runs before the event loop ends.
class AppLifecycleListener : public QObject {
  Q_OBJECT

 public:
  using PauseHandler = std::function<void()>;
  // Completes with whether the application may exit.
  using ExitHandler = std::function<QFuture<bool>()>;

  AppLifecycleListener(PauseHandler onPause, ExitHandler onExitRequested, QObject* parent = nullptr);

  // The application was paused.
  void notifyPaused();
  // Asks the exit handler and completes with its answer once it has finished its work.
  QFuture<bool> requestExit();

 private:
  void onApplicationStateChanged(Qt::ApplicationState state);
  void onAboutToQuit();

  PauseHandler onPause_;
  ExitHandler onExitRequested_;
  bool exitHandled_ = false;
};

}  // namespace vellora
