#include "components/routes/AppRouter.h"

#include <QFile>

namespace vellora {

namespace {

std::shared_ptr<SafeRoute> screenRoute(const QString& path, const QString& screenName) {
  // Every page is built the same way each time and ignores the route's arguments.
  return std::make_shared<SafeRoute>(path, [screenName](const QVariant&) { return AppRouter::screen(screenName); });
}

}  // namespace

std::vector<std::shared_ptr<SafeRoute>> AppRouter::routes() {
  return {
      screenRoute("/", "NestedScreen"),
      screenRoute("/onboarding", "OnboardingScreen"),
      screenRoute("/settings", "SettingsScreen"),
      screenRoute("/graph", "GraphScreen"),
      screenRoute("/project-selection", "ProjectSelectionScreen"),
  };
}

SafeRouter& AppRouter::router() {
  if (!router_) {
    router_ = std::make_unique<SafeRouter>();
    router_->registerAll(routes());
  }
  return *router_;
}

RoutePage AppRouter::screen(const QString& name) {
  const QString file = QStringLiteral(":/Vellora/%1.qml").arg(name);
  if (QFile::exists(file)) return {QUrl(QStringLiteral("qrc") + file), {}};
  return {QUrl(QStringLiteral("qrc:/Vellora/RoutePlaceholderPage.qml")), {{QStringLiteral("pageName"), name}}};
}

AppRouter& appRouter() {
  static AppRouter router;
  return router;
}

QString RouteNames::todoDetail(qint64 id) { return QStringLiteral("/todos/") + QString::number(id); }

}  // namespace vellora
