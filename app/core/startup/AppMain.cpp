#include "core/startup/AppMain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include "core/analytics/Analytics.h"
#include "core/database/AppDatabase.h"
#include "core/di/RootScope.h"
#include "core/platform/ModuleHost.h"
#include "core/startup/AppLog.h"
#include "core/startup/ScriptGarbageCollection.h"
#include "core/startup/StartupFailureWindow.h"
#include "core/startup/StartupLogging.h"
#include "core/theme/AppFonts.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeScope.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/AlertRequestNotification.h"
#include "features/todo/notifiers/TodoListPrefetch.h"

namespace vellora {

AppMain::AppMain(ModuleHost& host, Options options, QObject* parent)
    : QObject(parent),
      host_(host),
      engine_(host.engine),
      options_(std::move(options)),
      sequence_(options_.startup),
      rootView_(*host.engine, *host.window) {
  if (!options_.onFailure) options_.onFailure = [this](const QString&) { exitWithError(failure_); };
  connect(&rootView_, &RootView::mainAppShown, this, [this](FirstPage page) {
    // From now on the platform may ask for the notification settings, shown over the root window.
    AlertRequestNotification::showOnRequest(*started_.container->notificationService, rootView_.mainApp());
    emit mainAppShown(page);
  });
  connect(&rootView_, &RootView::failed, this, [this](const QString& error) { fail(error); });
  connect(&sequence_, &StartupSequence::databaseInUse, this, [this] {
    // The texts are not attached to the window yet: the stored locale's table is looked up here.
    const std::shared_ptr<RootContainer>& container = sequence_.progress().container;
    if (!container) return;
    rootView_.showWaitingFor(
        lookupAppLocalizations(LocaleChanger::storedLocale(*container->localeStorage))->databaseInUse());
  });
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppMain::shutDown);
}

AppMain::~AppMain() = default;

void AppMain::exitWithError(const StartupFailure& failure) {
  // Standard error gets it through the log's handler, once.
  qCWarning(lcStartup).noquote() << "Vellora could not start:" << failure.reason;
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (gui == nullptr) {
    // Queued: a step that fails at once fails inside the entry point, before the event loop runs, where
    // exit() alone would be forgotten.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    return;
  }
  // The reason in a window of its own; the main window, which would only spin, goes. The program ends with 1
  // once the user has read it and closed the window.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  const auto windows = QGuiApplication::topLevelWindows();
  for (QWindow* window : windows) window->hide();
  auto* window = new StartupFailureWindow(failure.title, failure.text);
  QObject::connect(window, &StartupFailureWindow::closed, window, [window] {
    window->deleteLater();
    QCoreApplication::exit(1);
  });
  window->show();
}

void AppMain::shutDown() {
  const StartedApp& started = sequence_.progress();
  // The endpoint first: it takes no new call, and the calls under way finish their writes (turning this
  // thread's deliveries) while the database still takes them.
  if (started.mcpServer) started.mcpServer->stop();
  if (started.container) started.container->database->close();
}

bool AppMain::start() {
  // The loading screen draws no text: the fonts are read meanwhile, ready for the main view.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) startRegisteringAppFonts();
  if (!rootView_.showLoadingScreen()) {
    error_ = rootView_.error();
    return false;
  }
  // The rest waits for the loading screen's first frame, so that the container, the database and the endpoint
  // never hold up the window; a window that draws nothing (hidden, minimised) starts it after a short while.
  connect(host_.window, &QQuickWindow::frameSwapped, this, &AppMain::runSequence,
          Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
  QTimer::singleShot(kStartWithoutFrameMs, this, &AppMain::runSequence);
  return true;
}

void AppMain::runSequence() {
  if (sequenceStarted_) return;
  sequenceStarted_ = true;
  sequence_.run()
      .then(this, [this](StartedApp started) { showRootView(std::move(started)); })
      .onFailed(this, [this](const std::exception& error) { fail(QString::fromUtf8(error.what()), &error); })
      .onFailed(this, [this] { fail(QStringLiteral("unknown error")); });
}

void AppMain::showRootView(StartedApp started) {
  started_ = std::move(started);
  if (engine_.isNull() || rootView_.rootItem() == nullptr) return;  // the window has closed meanwhile
  RootContainer& container = *started_.container;
  RootScope::bind(scope_, started_.container);
  ProviderScope::attach(*engine_, scope_);

  theme_ = std::make_unique<ThemeScope>(container.themeRepository);
  ThemeProvider::attach(*engine_, *theme_);
  locale_ = std::make_unique<LocaleChanger>(*container.localeStorage);
  locale_->attachTo(*engine_);
  // The pages' bindings copy lists that change with every agent's write; the engine alone would keep them.
  garbage_ = std::make_unique<ScriptGarbageCollection>([engine = engine_] {
    if (engine) engine->collectGarbage();
  });

  // The shell's first page may be the task list: its tasks are read while the main view is compiled and built.
  if (chooseFirstPage(PlatformHelper::type(), started_.facts) == FirstPage::home)
    TodoListPrefetch::startOnceViewsRead(scope_);
  rootView_.showMainApp(started_.facts, PlatformHelper::type(),
                        options_.analytics != nullptr ? *options_.analytics : analytics());
}

void AppMain::fail(const QString& error, const std::exception* cause) {
  const QString dataFolder = QFileInfo(AppLog::filePath()).absolutePath();
  const std::optional<QString> logPath =
      QFileInfo(AppLog::filePath()).isFile() ? std::optional(AppLog::filePath()) : std::nullopt;
  failure_ = StartupFailure::describe(error, StartupFailure::causeOf(cause, dataFolder), dataFolder, logPath,
                                      *lookupAppLocalizations(failureLocale()));
  error_ = failure_.reason;
  options_.onFailure(failure_.reason);
}

AppLocale AppMain::failureLocale() const {
  // The preferences are read with the container: without one, nothing stored can be known.
  const std::shared_ptr<RootContainer>& container = sequence_.progress().container;
  if (!container) return LocaleChanger::startLocale();
  try {
    return LocaleChanger::storedLocale(*container->localeStorage);
  } catch (const std::exception&) {
    return LocaleChanger::startLocale();
  }
}

}  // namespace vellora
