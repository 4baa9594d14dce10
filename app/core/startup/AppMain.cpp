#include "core/startup/AppMain.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <cstdio>

#include "core/analytics/Analytics.h"
#include "core/di/DependProvider.h"
#include "core/platform/ModuleHost.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeScope.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/mcp/data/PathwiseMcpServer.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {

AppMain::AppMain(ModuleHost& host, Options options, QObject* parent)
    : QObject(parent),
      host_(host),
      options_(std::move(options)),
      sequence_(options_.startup),
      rootView_(*host.engine, *host.window) {
  if (!options_.onFailure) options_.onFailure = &AppMain::exitWithError;
  connect(&rootView_, &RootView::mainAppShown, this, [this](FirstPage page) {
    // From now on the platform may ask for the notification settings, shown over the root window.
    started_.container->notificationService->setSettingsCallback(rootView_.mainApp());
    emit mainAppShown(page);
  });
  connect(&rootView_, &RootView::failed, this, &AppMain::fail);
}

AppMain::~AppMain() = default;

void AppMain::exitWithError(const QString& error) {
  std::fprintf(stderr, "Vellora could not start: %s\n", qPrintable(error));
  QCoreApplication::exit(1);
}

bool AppMain::start() {
  if (!rootView_.showLoadingScreen()) {
    error_ = rootView_.error();
    return false;
  }
  sequence_.run()
      .then(this, [this](StartedApp started) { showRootView(std::move(started)); })
      .onFailed(this, [this](const std::exception& error) { fail(QString::fromUtf8(error.what())); })
      .onFailed(this, [this] { fail(QStringLiteral("unknown error")); });
  return true;
}

void AppMain::showRootView(StartedApp started) {
  started_ = std::move(started);
  RootContainer& container = *started_.container;
  scope_.overrideWith(dependProvider, started_.container);
  ProviderScope::attach(*host_.engine, scope_);

  theme_ = std::make_unique<ThemeScope>(container.themeRepository);
  ThemeProvider::attach(*host_.engine, *theme_);
  locale_ = std::make_unique<LocaleChanger>(*container.localeStorage);
  locale_->attachTo(*host_.engine);

  rootView_.showMainApp(started_.facts, PlatformHelper::type(), analytics());
}

void AppMain::fail(const QString& error) {
  error_ = error;
  options_.onFailure(error);
}

}  // namespace vellora
