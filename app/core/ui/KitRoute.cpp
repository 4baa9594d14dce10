/*
 * Keeps a route's state and lets a control find its route by walking up the parent items. Setters
 * signal only real changes, and a pop is only requested here: the state stays as it was.
 */
#include "core/ui/KitRoute.h"

#include <QtQml/qqml.h>

namespace vellora {

void KitRoute::setCanPop(bool canPop) {
  if (canPop == canPop_) return;
  canPop_ = canPop;
  emit changed();
}

void KitRoute::setIsPage(bool isPage) {
  if (isPage == isPage_) return;
  isPage_ = isPage;
  emit changed();
}

void KitRoute::setContentScroll(double contentScroll) {
  if (contentScroll == contentScroll_) return;
  contentScroll_ = contentScroll;
  emit contentScrollChanged();
}

void KitRoute::maybePop() {
  if (canPop_) emit popRequested();
}

void RouteScope::setRoute(KitRoute* route) {
  if (route == route_) return;
  route_ = route;
  emit routeChanged();
}

KitRoute* RouteScope::nearest(QQuickItem* item) {
  for (QQuickItem* current = item; current; current = current->parentItem()) {
    // The `false` keeps the walk from creating scopes on the items it passes; a scope without a
    // route is skipped.
    auto* scope = qobject_cast<RouteScope*>(qmlAttachedPropertiesObject<RouteScope>(current, false));
    if (scope && scope->route()) return scope->route();
  }
  return nullptr;
}

}  // namespace vellora
