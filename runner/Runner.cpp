#include "Runner.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

#include "DisplayProbe.h"
#include "EngineWindow.h"
#include "RunnerRules.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "WindowIcon.h"

namespace vellora::runner {

void pinLocalTimeZone() { setenv("TZ", ":/etc/localtime", 0); }

int runDaybrook(int argc, char** argv) {
  // Taken before the application object, which removes the arguments that Qt itself understands.
  std::vector<std::string> arguments = moduleArguments(argc, argv);

  // Qt would abort with its own message on a display it cannot use; this says what is missing instead.
  const PlatformChoice platform = choosePlatform(probeDisplays(argc, argv));
  if (!platform.error.isEmpty()) {
    std::fprintf(stderr, "Cannot open the main window: %s\n", qPrintable(platform.error));
    return int(ExitCode::StartFailed);
  }

  QCoreApplication::setOrganizationName(QStringLiteral("com.orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Vellora"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
  // Lets the desktop match the window to its entry and icon (the Wayland app id; X11 uses WM_CLASS "Vellora").
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
  if (!platform.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform.platform.toUtf8());
  QGuiApplication application(argc, argv);
  // The programs it starts (a browser for a link) choose their own platform.
  if (!platform.platform.isEmpty()) qunsetenv("QT_QPA_PLATFORM");

  // One program per user data folder: a second start hands over to the running one and ends here, before it
  // could open the database or rewrite the preferences.
  SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  if (instance.role() == SingleInstance::Role::Second) {
    if (!instance.error().isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(instance.error()));
    std::fputs("Vellora is already running; its window was brought to the front\n", stderr);
    return int(ExitCode::Closed);
  }
  if (!instance.error().isEmpty())
    std::fprintf(stderr, "Running without the instance lock: %s\n", qPrintable(instance.error()));

  // A logout or Ctrl-C quits like closing the window: the module's orderly end runs, the exit code is 0.
  TerminationSignals termination;
  QObject::connect(&termination, &TerminationSignals::requested, &application,
                   [] { QCoreApplication::exit(int(ExitCode::Closed)); });

  int exitCode = int(ExitCode::Closed);
  {
    EngineWindow window(EngineProject{ModuleLoader::defaultModulePath(), std::move(arguments)});
    QObject::connect(&window, &QQuickWindow::sceneGraphError, &window,
                     [](QQuickWindow::SceneGraphError, const QString& message) {
                       std::fprintf(stderr, "Cannot draw the main window: %s\n", qPrintable(message));
                       QCoreApplication::exit(int(ExitCode::StartFailed));
                     });
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
      if (!window.isVisible()) return;  // still starting: it comes up in front anyway
      window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
      window.raise();
      window.requestActivate();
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
