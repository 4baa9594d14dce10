#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "core/ui/ModalRoute.h"

namespace vellora {

// Opens modal routes, choosing each one's form from the window width at that moment, and knows the application's
// overlay layer: the AppModalHost placed once at the window's root, above every page, that draws modals,
// dropdown lists and menus. Screens open modals through it:
//
//   ModalPresenter.host.showAppModal(editorComponent, { todoId: 7 }).closed.connect(result => ...)
class ModalPresenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // The overlay layer; AppModalHost sets itself here when it is created.
  Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY hostChanged)

 public:
  using QObject::QObject;

  [[nodiscard]] QQuickItem* host() const { return host_; }
  void setHost(QQuickItem* host) {
    if (host == host_) return;
    host_ = host;
    emit hostChanged();
  }

  // A new open route owned by `owner`, named `name` (may be empty); `selfPresenting` gives the wider dialog of
  // AppModalBottomSheet.view.
  Q_INVOKABLE vellora::ModalRoute* open(QObject* owner, double windowWidth, bool selfPresenting,
                                        const QString& name = {}) const {
    auto* route = new ModalRoute(
        windowWidth, selfPresenting ? ModalRoute::Kind::selfPresenting : ModalRoute::Kind::component, owner);
    route->setName(name);
    return route;
  }
  // A new open route for a modal whose dialog is `dialogWidth` wide and `dialogHeight` high (0: as its content).
  Q_INVOKABLE vellora::ModalRoute* openSized(QObject* owner, double windowWidth, double dialogWidth,
                                             double dialogHeight) const {
    return new ModalRoute(windowWidth, QSizeF(dialogWidth, dialogHeight), owner);
  }
  // A new open route for a sheet on every layout, whatever the window width (AppModalHost.showDraggableSheet).
  Q_INVOKABLE vellora::ModalRoute* openSheet(QObject* owner) const {
    return new ModalRoute(ModalRoute::Form::bottomSheet, owner);
  }

 signals:
  void hostChanged();

 private:
  QPointer<QQuickItem> host_;
};

}  // namespace vellora
