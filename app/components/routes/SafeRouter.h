#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "components/routes/RouteNode.h"

namespace vellora {

// Asking for a route that the table does not hold.
class RouteNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The route table: page routes by path, and the route factory of the navigation stack; beside them the modal
// routes, which open over the pages and are never pushed as one.
class SafeRouter {
 public:
  // Puts each route under its path, in list order; a later route with the same path replaces the earlier one.
  void registerAll(const std::vector<std::shared_ptr<SafeRoute>>& routes);
  // Adds modal routes; a name is looked up in the order they were added.
  void registerModals(const std::vector<std::shared_ptr<ModalRouteNode>>& routes);

  // The route registered under `name`. Throws RouteNotFoundError: "Route name is null" without a name,
  // "Route not found: " and the name when nothing is registered under it.
  [[nodiscard]] const SafeRoute& find(const std::optional<QString>& name) const;

  // The page route for a navigator's request.
  [[nodiscard]] PageRoute onGenerateRoute(const RouteSettings& settings) const;

  // The modal named `name` ("/todos/42") with its path's properties and then `arguments`. Throws
  // RouteNotFoundError "Route not found: " and the name when no modal route matches it.
  [[nodiscard]] ModalPage modal(const QString& name, const QVariantMap& arguments = {}) const;

  [[nodiscard]] const std::map<QString, std::shared_ptr<SafeRoute>>& routes() const { return routes_; }
  [[nodiscard]] const std::vector<std::shared_ptr<ModalRouteNode>>& modalRoutes() const { return modals_; }

 private:
  std::map<QString, std::shared_ptr<SafeRoute>> routes_;
  std::vector<std::shared_ptr<ModalRouteNode>> modals_;
};

}  // namespace vellora
