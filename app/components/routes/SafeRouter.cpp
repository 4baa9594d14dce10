#include "components/routes/SafeRouter.h"

namespace vellora {

void SafeRouter::registerAll(const std::vector<std::shared_ptr<SafeRoute>>& routes) {
  for (const auto& route : routes) routes_.insert_or_assign(route->path(), route);
}

void SafeRouter::registerModals(const std::vector<std::shared_ptr<ModalRouteNode>>& routes) {
  modals_.insert(modals_.end(), routes.begin(), routes.end());
}

ModalPage SafeRouter::modal(const QString& name, const QVariantMap& arguments) const {
  for (const auto& route : modals_) {
    if (route->match(name)) return route->build(name, arguments);
  }
  throw RouteNotFoundError("Route not found: " + name.toStdString());
}

const SafeRoute& SafeRouter::find(const std::optional<QString>& name) const {
  if (!name) throw RouteNotFoundError("Route name is null");
  const auto it = routes_.find(*name);
  if (it == routes_.end()) throw RouteNotFoundError("Route not found: " + name->toStdString());
  return *it->second;
}

PageRoute SafeRouter::onGenerateRoute(const RouteSettings& settings) const {
  return find(settings.name).materialPageRoute(settings.arguments);
}

}  // namespace vellora
