#pragma once

#include <QtGlobal>

#include "components/routes/SafeRouter.h"

namespace vellora {

// The application's named full-screen pages and modals.
class AppRouter {
 public:
  // "/" home shell, "/onboarding", "/settings", "/graph", "/project-selection", "/chat", in this order.
  [[nodiscard]] static std::vector<std::shared_ptr<SafeRoute>> routes();
  // The modals: the task editor ("/todos/create", "/todos/<id>"), the delete confirmation, the alert of a task
  // deleted elsewhere while its editor is open, the task list's filter sheet, the related-task picker, the project
  // and status forms, a goal's page and rename dialog ("/goals/<id>", "/goals/<id>/rename") and the settings'
  // modals.
  [[nodiscard]] static std::vector<std::shared_ptr<ModalRouteNode>> modalRoutes();

  // The router with the six page routes and the modal routes, built on first use.
  [[nodiscard]] SafeRouter& router();

  // The page of a screen of the QML module: its own component once the module has one, until then a
  // placeholder that names the screen.
  [[nodiscard]] static RoutePage screen(const QString& name);
  // The module's QML component of that name, or an empty address while the module has none: for optional parts
  // (the voice button) that show nothing until they exist. The one place that knows where components live.
  [[nodiscard]] static QUrl componentSource(const QString& name);

 private:
  std::unique_ptr<SafeRouter> router_;
};

// The application's one router, created on first use.
AppRouter& appRouter();

// Names of the routes that are not a fixed string (and of the task editor's), for C++; QML reaches the same
// functions through the `Routes` singleton (components/routes/Routes.h).
namespace RouteNames {
inline const QString todoCreate = QStringLiteral("/todos/create");
// A chat as a page of its own, named by its arguments {"chatId", "title"}.
inline const QString chat = QStringLiteral("/chat");
// "/todos/" followed by the decimal id.
[[nodiscard]] QString todoDetail(qint64 id);
// The delete confirmation of a task: "/todos/<id>/delete".
[[nodiscard]] QString todoDelete(qint64 id);
// The alert of a task deleted elsewhere while its editor is open: "/todos/<id>/deleted".
[[nodiscard]] QString todoDeleted(qint64 id);
// A goal's page: "/goals/<id>".
[[nodiscard]] QString goalDetail(qint64 id);
// A goal's rename dialog: "/goals/<id>/rename".
[[nodiscard]] QString goalRename(qint64 id);
}  // namespace RouteNames

}  // namespace vellora
