// Time from the start of main to the first frame on screen, for the runner with the real application module
// ("daybrook") or for a bare Qt Quick window on the same platform ("bare": a QML engine and one white
// rectangle, the least a Qt Quick application draws). Prints the milliseconds and exits;
// first-frame.sh runs both many times and compares them.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <cstring>

#include "EngineWindow.h"
#include "RunnerRules.h"

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QGuiApplication application(argc, argv);

  std::unique_ptr<QQuickWindow> window;
  QQmlEngine engine;
  if (bare) {
    window = std::make_unique<QQuickWindow>();
    window->setGeometry(QRect(vellora::runner::kWindowOrigin, vellora::runner::kWindowSize));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { anchors.fill: parent; color: \"white\" }", QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (root == nullptr) return 1;
    root->setParent(window.get());
    root->setParentItem(window->contentItem());
    window->show();
  } else {
    auto engineWindow =
        std::make_unique<vellora::runner::EngineWindow>(vellora::runner::EngineProject{VELLORA_APP_MODULE, {}});
    if (!engineWindow->create(vellora::runner::kWindowTitle, vellora::runner::kWindowOrigin,
                              vellora::runner::kWindowSize)) {
      std::fprintf(stderr, "%s\n", qPrintable(engineWindow->error()));
      return 1;
    }
    window = std::move(engineWindow);
  }
  QObject::connect(
      window.get(), &QQuickWindow::frameSwapped, &application,
      [&] {
        std::printf("%.3f\n", double(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::quit();
      },
      Qt::SingleShotConnection);
  return QGuiApplication::exec();
}
