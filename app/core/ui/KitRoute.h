#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQuickItem>

namespace vellora {

// What the kit needs to know of the route (page, dialog or sheet) that holds a control: whether it may close and
// whether it is a full page. AppBackButton shows an arrow on pages, a cross elsewhere, and nothing when the route
// cannot close. A navigation stack gives each page one:
//
//   KitRoute { isPage: true; canPop: stack.depth > 1; onPopRequested: stack.pop() }
class KitRoute : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(bool canPop READ canPop WRITE setCanPop NOTIFY changed)
  Q_PROPERTY(bool isPage READ isPage WRITE setIsPage NOTIFY changed)
  // How far the route's content is scrolled, in pixels; a pinned header moves down by as much to stay in place.
  Q_PROPERTY(double contentScroll READ contentScroll WRITE setContentScroll NOTIFY contentScrollChanged)

 public:
  explicit KitRoute(QObject* parent = nullptr) : QObject(parent) {}

  [[nodiscard]] bool canPop() const { return canPop_; }
  void setCanPop(bool canPop);
  [[nodiscard]] bool isPage() const { return isPage_; }
  void setIsPage(bool isPage);
  [[nodiscard]] double contentScroll() const { return contentScroll_; }
  void setContentScroll(double contentScroll);

  // Closes the route if it may, without a result; a route that cannot pop stays.
  Q_INVOKABLE virtual void maybePop();

 signals:
  void changed();
  void contentScrollChanged();
  // The route was asked to close; its owner removes it.
  void popRequested();

 private:
  bool canPop_ = false;
  bool isPage_ = true;
  double contentScroll_ = 0;
};

// Marks the item that a route's content lives in: `RouteScope.route: someRoute`. Controls find the nearest
// marked ancestor with RouteScope.nearest(item).
class RouteScope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_ATTACHED(vellora::RouteScope)

  Q_PROPERTY(vellora::KitRoute* route READ route WRITE setRoute NOTIFY routeChanged)

 public:
  explicit RouteScope(QObject* parent = nullptr) : QObject(parent) {}
  static RouteScope* qmlAttachedProperties(QObject* object) { return new RouteScope(object); }

  [[nodiscard]] KitRoute* route() const { return route_; }
  void setRoute(KitRoute* route);

  // The route of the nearest ancestor of `item` (itself included) that sets one; none at the root.
  Q_INVOKABLE static vellora::KitRoute* nearest(QQuickItem* item);

 signals:
  void routeChanged();

 private:
  QPointer<KitRoute> route_;
};

}  // namespace vellora
