#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <memory>

#include "core/startup/FirstPage.h"

class QQmlComponent;
class QQmlEngine;

class QQuickWindow;

namespace vellora {

class BaseAnalytics;

// The window's root view: the loading screen at once, then MainApp on the first page once the main view's
// QML has been loaded in the background and the application's state is ready.
class RootView : public QObject {
  Q_OBJECT

 public:
  RootView(QQmlEngine& engine, QQuickWindow& window, QObject* parent = nullptr);
  ~RootView() override;

  // Puts the root item with the loading screen into the window and starts loading MainApp on the engine's
  // loader thread, so that the load overlaps the loading screen's first frame and the opening of the
  // database. False, with error() set, when the root item cannot be created.
  bool showLoadingScreen();

  // Once MainApp has loaded (at once if it has already): logs the app-opened event, chooses the first page from
  // `facts` and shows MainApp on its route; mainAppShown or failed follows. Theme and texts must be attached
  // to the engine before this is called.
  void showMainApp(const StartupFacts& facts, PlatformType platform, BaseAnalytics& analytics);

  [[nodiscard]] const QString& error() const { return error_; }
  // Says under the loading ring what the start is waiting for; an empty text says nothing.
  void showWaitingFor(const QString& text);
  [[nodiscard]] QQuickItem* rootItem() const { return root_; }
  [[nodiscard]] QQuickItem* mainApp() const { return mainApp_; }

  // The seven locales of the application, in order: pt_BR (the fallback), en, es, kk, pt, ru, ru_CAT.
  [[nodiscard]] static QStringList supportedLocales();

 signals:
  void mainAppShown(vellora::FirstPage page);
  void failed(const QString& error);

 private:
  void onMainViewReady();

  QQmlEngine& engine_;
  QQuickWindow& window_;
  QPointer<QQuickItem> root_;
  QPointer<QQuickItem> mainApp_;
  std::unique_ptr<QQmlComponent> mainComponent_;
  // Whether showMainApp has been called: the main view is created only then, however early its QML is ready.
  bool mainAppRequested_ = false;
  StartupFacts facts_;
  PlatformType platform_ = PlatformType::windows;
  BaseAnalytics* analytics_ = nullptr;
  QString error_;
};

}  // namespace vellora
