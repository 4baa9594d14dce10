/*
 * Turns each request for a modal into a ModalRoute owned by the overlay layer and announces it for
 * drawing. The QML entry points differ only in the presentation they build; both `show` overloads
 * then open the route, give it its content and emit modalRequested, in that order. A layer must be
 * set first, or the calls log a warning and return null.
 */
#include "core/ui/ModalPresenter.h"

#include "core/ui/UiLogging.h"

namespace vellora {

void ModalPresenter::setHost(QQuickItem* host) {
  if (host == host_) return;
  host_ = host;
  emit hostChanged();
}

ModalRoute* ModalPresenter::open(const ModalPresentation& presentation, const QString& name) {
  if (!host_) {
    qCWarning(lcUi).noquote() << "No overlay layer to open the modal" << name << "in";
    return nullptr;
  }
  // The layer's current width settles the route's form; as parent, the layer deletes the route
  // with itself.
  auto* route = new ModalRoute(presentation, host_->width(), host_);
  route->setName(name);
  return route;
}

ModalRoute* ModalPresenter::show(const ModalPresentation& presentation, QQmlComponent* component,
                                 const QVariantMap& properties, const QString& name) {
  ModalRoute* route = open(presentation, name);
  // Returns before the content is handed over, so a component without a parent is not adopted when
  // opening fails.
  if (!route) return nullptr;
  route->setContent(component, properties);
  // Emitted last, so that a receiver finds the route already named and filled.
  emit modalRequested(route);
  return route;
}

ModalRoute* ModalPresenter::show(const ModalPresentation& presentation, const QUrl& source,
                                 const QVariantMap& properties, const QString& name) {
  ModalRoute* route = open(presentation, name);
  if (!route) return nullptr;
  route->setContent(source, properties);
  emit modalRequested(route);
  return route;
}

ModalRoute* ModalPresenter::showAppModal(QQmlComponent* component, const QVariantMap& properties) {
  return show({ModalPresentation::Kind::appModal}, component, properties);
}

ModalRoute* ModalPresenter::view(QQmlComponent* component, const QVariantMap& properties) {
  return show({ModalPresentation::Kind::selfPresenting}, component, properties);
}

ModalRoute* ModalPresenter::present(QQmlComponent* component, const QVariantMap& properties, double dialogWidth,
                                    double dialogHeight, double dialogRadius) {
  return show({ModalPresentation::Kind::sized, {dialogWidth, dialogHeight}, dialogRadius}, component, properties);
}

ModalRoute* ModalPresenter::showDraggableSheet(QQmlComponent* component, const QVariantMap& properties) {
  return show({ModalPresentation::Kind::draggableSheet}, component, properties);
}

}  // namespace vellora
