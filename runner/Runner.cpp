#include "Runner.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>

#include "EngineWindow.h"
#include "RunnerRules.h"
#include "WindowIcon.h"

namespace vellora::runner {

int runDaybrook(int argc, char** argv) {
  // Taken before the application object, which removes the arguments that Qt itself understands.
  std::vector<std::string> arguments = moduleArguments(argc, argv);

  if (!displayAvailable(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                        qEnvironmentVariable("WAYLAND_DISPLAY"))) {
    std::fputs("Cannot open the main window: no display (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n", stderr);
    return int(ExitCode::StartFailed);
  }

  QCoreApplication::setOrganizationName(QStringLiteral("com.orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Vellora"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.8"));
  // Lets the desktop match the window to its entry and icon (the Wayland app id; X11 uses WM_CLASS "Vellora").
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
  QGuiApplication application(argc, argv);

  int exitCode = int(ExitCode::Closed);
  {
    EngineWindow window(EngineProject{ModuleLoader::defaultModulePath(), std::move(arguments)});
    QObject::connect(&window, &QQuickWindow::sceneGraphError, &window,
                     [](QQuickWindow::SceneGraphError, const QString& message) {
                       std::fprintf(stderr, "Cannot draw the main window: %s\n", qPrintable(message));
                       QCoreApplication::exit(int(ExitCode::StartFailed));
                     });
    if (!window.create(QString::fromLatin1(kWindowTitle), kWindowOrigin, kWindowSize)) {
      std::fprintf(stderr, "%s\n", qPrintable(window.error()));
      return int(ExitCode::StartFailed);
    }
    exitCode = QGuiApplication::exec();
  }
  return exitCode;
}

}  // namespace vellora::runner
