#pragma once

#include <QtGlobal>

#include "components/routes/SafeRouter.h"

namespace vellora {

// The application's named full-screen pages.
class AppRouter {
 public:
  // "/" home shell, "/onboarding", "/settings", "/graph", "/project-selection", in this order.
  [[nodiscard]] static std::vector<std::shared_ptr<SafeRoute>> routes();

  // The router with the five routes, built on first use.
  [[nodiscard]] SafeRouter& router();

  // The page of a screen of the QML module: its own component once the module has one, until then a
  // placeholder that names the screen.
  [[nodiscard]] static RoutePage screen(const QString& name);

 private:
  std::unique_ptr<SafeRouter> router_;
};

// The application's one router, created on first use.
AppRouter& appRouter();

// Names of the task modals, which are not in the table.
namespace RouteNames {
inline const QString todoCreate = QStringLiteral("/todos/create");
// "/todos/" followed by the decimal id.
[[nodiscard]] QString todoDetail(qint64 id);
}  // namespace RouteNames

}  // namespace vellora
