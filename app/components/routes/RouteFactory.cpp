#include "components/routes/RouteFactory.h"

#include <QQmlEngine>

#include "components/routes/AppRouter.h"

namespace vellora {

QVariantMap RouteFactory::generateRoute(const QString& name, const QVariant& arguments) {
  try {
    const PageRoute route = appRouter().router().onGenerateRoute({name, arguments});
    return {{"name", route.name},
            {"arguments", route.arguments},
            {"component", route.page.component},
            {"properties", route.page.properties}};
  } catch (const RouteNotFoundError& error) {
    if (QQmlEngine* engine = qmlEngine(this)) engine->throwError(QString::fromStdString(error.what()));
    return {};
  }
}

QString RouteFactory::todoCreate() const { return RouteNames::todoCreate; }

QString RouteFactory::todoDetail(qint64 id) const { return RouteNames::todoDetail(id); }

}  // namespace vellora
