#include "features/ai/data/AppLifecycleListener.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "core/utils/Futures.h"

namespace vellora {

AppLifecycleListener::AppLifecycleListener(PauseHandler onPause, ExitHandler onExitRequested, QObject* parent)
    : QObject(parent), onPause_(std::move(onPause)), onExitRequested_(std::move(onExitRequested)) {
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(gui, &QGuiApplication::applicationStateChanged, this, &AppLifecycleListener::onApplicationStateChanged);
  }
  if (auto* app = QCoreApplication::instance()) {
    connect(app, &QCoreApplication::aboutToQuit, this, &AppLifecycleListener::onAboutToQuit);
  }
}

void AppLifecycleListener::notifyPaused() {
  if (onPause_) onPause_();
}

QFuture<bool> AppLifecycleListener::requestExit() {
  exitHandled_ = true;
  return onExitRequested_ ? onExitRequested_() : readyFuture(true);
}

void AppLifecycleListener::onApplicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) notifyPaused();
}

void AppLifecycleListener::onAboutToQuit() {
  // The event loop is ending: the handler's work runs on other threads, so waiting here is safe.
  if (!exitHandled_) requestExit().waitForFinished();
}

}  // namespace vellora
