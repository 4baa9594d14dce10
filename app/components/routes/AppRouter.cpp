#include "components/routes/AppRouter.h"

#include <QFile>

namespace vellora {

namespace {

std::shared_ptr<SafeRoute> screenRoute(const QString& path, const QString& screenName) {
  // Every page is built the same way each time and ignores the route's arguments.
  return std::make_shared<SafeRoute>(path, [screenName](const QVariant&) { return AppRouter::screen(screenName); });
}

std::shared_ptr<ModalRouteNode> modalRoute(const QString& path, const QString& screenName,
                                           ModalPresentation presentation) {
  return std::make_shared<ModalRouteNode>(path, screenName, presentation);
}

using Kind = ModalPresentation::Kind;

}  // namespace

std::vector<std::shared_ptr<SafeRoute>> AppRouter::routes() {
  return {
      screenRoute("/", "NestedScreen"),
      screenRoute("/onboarding", "OnboardingScreen"),
      screenRoute("/settings", "SettingsScreen"),
      screenRoute("/graph", "GraphScreen"),
      screenRoute("/project-selection", "ProjectSelectionScreen"),
      // One chat as a page of its own (the mobile layout): the arguments name it ("chatId", "title") and say
      // whether its input takes the focus ("focusesInput").
      std::make_shared<SafeRoute>(RouteNames::chat,
                                  [](const QVariant& arguments) {
                                    RoutePage page = AppRouter::screen("AiChatScreen");
                                    const QVariantMap chat = arguments.toMap();
                                    page.properties.insert("chatId", chat.value("chatId"));
                                    page.properties.insert("chatTitle", chat.value("title"));
                                    page.properties.insert("standalone", true);
                                    page.properties.insert("focusesInput", chat.value("focusesInput", false));
                                    return page;
                                  }),
  };
}

std::vector<std::shared_ptr<ModalRouteNode>> AppRouter::modalRoutes() {
  // The status forms are dialogs of their own shape: at most 480 px wide, corners rounded 24, as is the task edit
  // dialog.
  const ModalPresentation statusForm{Kind::sized, {480, 0}, 24};
  return {
      modalRoute(RouteNames::todoCreate, "TodoCreateScreenImpl", {Kind::selfPresenting}),
      modalRoute("/todos/filters", "TodoFilterModal", {Kind::appModal}),
      modalRoute("/todos/picker", "TodoPickerModal", {Kind::draggableSheet}),
      modalRoute("/todos/:todoId", "TodoUpdateScreenImpl", {Kind::selfPresenting, {}, 24}),
      modalRoute("/todos/:todoId/delete", "DeleteTodoModal", {Kind::alert}),
      modalRoute("/todos/:todoId/deleted", "TodoDeletedAlert", {Kind::alert}),
      modalRoute("/projects/create", "CreateProjectModal", {Kind::selfPresenting}),
      modalRoute("/settings/statuses", "StatusesSettingsScreen", {Kind::dialogOrPage, {400, 500}}),
      modalRoute("/settings/statuses/add", "AddStatusModal", statusForm),
      modalRoute("/settings/statuses/edit", "UpdateStatusModal", statusForm),
      modalRoute("/settings/views", "TodoViewsModal", {Kind::sized, {480, 0}}),
      modalRoute("/settings/language", "LanguagePicker", {Kind::sized, {400, 300}}),
      modalRoute("/settings/clear-data", "ClearDataModal", {Kind::appModal}),
      modalRoute("/settings/ai", "AiSettingsScreen", {Kind::dialogOrPage, {480, 720}}),
      modalRoute("/settings/mcp", "McpSettingsScreen", {Kind::dialogOrPage, {520, 680}}),
      // One goal on the narrow layout, where it is a full page over the window, and its rename dialog.
      modalRoute("/goals/:goalId", "GoalScreen", {Kind::dialogOrPage, {480, 720}}),
      modalRoute("/goals/:goalId/rename", "GoalRenameModal", {Kind::appModal}),
      modalRoute("/chats/actions", "ChatActionsModal", {Kind::appModal}),
      modalRoute("/chats/rename", "ChatRenameModal", {Kind::appModal}),
      modalRoute("/notifications/permission", "AlertRequestNotification", {Kind::alert}),
      // The dependency graph's labels, colours and forces.
      modalRoute("/graph/settings", "GraphSettingsScreen", {Kind::sized, {600, 0}}),
      // The heat map, which the calendar opens as its month and day picker.
      modalRoute("/statistics", "StatisticsScreen", {Kind::pageFromLeft}),
  };
}

SafeRouter& AppRouter::router() {
  if (!router_) {
    router_ = std::make_unique<SafeRouter>();
    router_->registerAll(routes());
    router_->registerModals(modalRoutes());
  }
  return *router_;
}

QUrl AppRouter::componentSource(const QString& name) {
  const QString file = QStringLiteral(":/Vellora/%1.qml").arg(name);
  return QFile::exists(file) ? QUrl(QStringLiteral("qrc") + file) : QUrl();
}

RoutePage AppRouter::screen(const QString& name) {
  if (QUrl source = componentSource(name); !source.isEmpty()) return {std::move(source), {}};
  return {QUrl(QStringLiteral("qrc:/Vellora/RoutePlaceholderPage.qml")), {{QStringLiteral("pageName"), name}}};
}

AppRouter& appRouter() {
  static AppRouter router;
  return router;
}

QString RouteNames::todoDetail(qint64 id) { return QStringLiteral("/todos/") + QString::number(id); }

QString RouteNames::todoDelete(qint64 id) { return todoDetail(id) + QStringLiteral("/delete"); }

QString RouteNames::todoDeleted(qint64 id) { return todoDetail(id) + QStringLiteral("/deleted"); }

QString RouteNames::goalDetail(qint64 id) { return QStringLiteral("/goals/") + QString::number(id); }

QString RouteNames::goalRename(qint64 id) { return goalDetail(id) + QStringLiteral("/rename"); }

}  // namespace vellora
