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

// The route table: route nodes by path, and the route factory of the navigation stack.
class SafeRouter {
 public:
  // Puts each route under its path, in list order; a later route with the same path replaces the earlier one.
  void registerAll(const std::vector<std::shared_ptr<SafeRoute>>& routes);

  // The route registered under `name`. Throws RouteNotFoundError: "Route name is null" without a name,
  // "Route not found: " and the name when nothing is registered under it.
  [[nodiscard]] const SafeRoute& find(const std::optional<QString>& name) const;

  // The page route for a navigator's request.
  [[nodiscard]] PageRoute onGenerateRoute(const RouteSettings& settings) const;

  [[nodiscard]] const std::map<QString, std::shared_ptr<SafeRoute>>& routes() const { return routes_; }

 private:
  std::map<QString, std::shared_ptr<SafeRoute>> routes_;
};

}  // namespace vellora
