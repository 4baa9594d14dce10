#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/ui/ModalPresentation.h"

namespace vellora {

// What a route shows: a QML component and the initial properties it is created with.
struct RoutePage {
  QUrl component;
  QVariantMap properties;
};

// A full-screen page route as the navigation stack pushes it. Pages below it keep their state while it covers
// them.
struct PageRoute {
  QString name;        // the route's full path
  QVariant arguments;  // untyped, possibly absent
  RoutePage page;
};

// What the navigator asks the route factory for: a name (possibly absent) and arguments.
struct RouteSettings {
  std::optional<QString> name;
  QVariant arguments;
};

// A named node of the route table; its path is also its key.
class RouteNode {
 public:
  explicit RouteNode(QString path) : path_(std::move(path)) {}
  virtual ~RouteNode() = default;

  [[nodiscard]] const QString& path() const { return path_; }
  // The path resolved against the root "/": an absolute path stays as it is, a relative one is joined to "/".
  [[nodiscard]] QString fullPath() const;

 private:
  QString path_;
};

// A route node that builds its page from the route's arguments.
class SafeRoute final : public RouteNode {
 public:
  using Builder = std::function<RoutePage(const QVariant& arguments)>;

  SafeRoute(QString path, Builder builder) : RouteNode(std::move(path)), builder_(std::move(builder)) {}

  [[nodiscard]] RoutePage build(const QVariant& arguments) const { return builder_(arguments); }
  // The page route for these arguments, named after the full path.
  [[nodiscard]] PageRoute materialPageRoute(const QVariant& arguments) const;

 private:
  Builder builder_;
};

// What a modal route opens: its name, its component with the properties it is created with, and how it shows.
struct ModalPage {
  QString name;
  RoutePage page;
  ModalPresentation presentation;
};

// A named modal of the route table. Its path may hold one segment of the form ":property", which a decimal id
// fills: "/todos/:todoId" opens "/todos/42" with the property todoId = 42.
class ModalRouteNode final : public RouteNode {
 public:
  ModalRouteNode(QString path, QString screen, ModalPresentation presentation)
      : RouteNode(std::move(path)), screen_(std::move(screen)), presentation_(presentation) {}

  // The properties that `name` gives through the path's id segment, or none when `name` is not this route's.
  [[nodiscard]] std::optional<QVariantMap> match(const QString& name) const;
  // The modal named `name` (which matches), created with the path's properties and then `arguments`.
  [[nodiscard]] ModalPage build(const QString& name, const QVariantMap& arguments) const;
  [[nodiscard]] const QString& screen() const { return screen_; }

 private:
  QString screen_;
  ModalPresentation presentation_;
};

}  // namespace vellora
