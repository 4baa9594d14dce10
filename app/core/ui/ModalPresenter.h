#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include "core/ui/ModalRoute.h"

namespace vellora {

// The one way modals open: each call makes an open ModalRoute, its form chosen from the overlay layer's width at
// that moment, and hands it to that layer (modalRequested), which draws it until the route closes. The layer is
// the AppModalHost placed once at the window's root, above every page; it also holds the kit's dropdown lists and
// menus. Named modals of the application open through Navigator.showModal, which comes here; the kit's own small
// modals (the date and time pickers) and components of a test open directly:
//
//   ModalPresenter.showAppModal(confirmComponent, { todoId: 7 }).closed.connect(result => ...)
class ModalPresenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // The overlay layer; AppModalHost sets itself here when it is created.
  Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY hostChanged)

 public:
  using QObject::QObject;

  [[nodiscard]] QQuickItem* host() const { return host_; }
  void setHost(QQuickItem* host);

  // Presents `component`, created with `properties`, as `presentation` gives; the route is named `name` (may be
  // empty) and owned by the overlay layer. Null while there is no layer.
  ModalRoute* show(const ModalPresentation& presentation, QQmlComponent* component, const QVariantMap& properties,
                   const QString& name = {});
  // The same for the screen of the module at `source`.
  ModalRoute* show(const ModalPresentation& presentation, const QUrl& source, const QVariantMap& properties,
                   const QString& name);

  // A dialog at most 420 px wide on the desktop breakpoint, a bottom sheet on mobile.
  Q_INVOKABLE vellora::ModalRoute* showAppModal(QQmlComponent* component, const QVariantMap& properties = {});
  // The same for a modal that presents itself: its dialog may be 600 px wide.
  Q_INVOKABLE vellora::ModalRoute* view(QQmlComponent* component, const QVariantMap& properties = {});
  // A dialog `dialogWidth` wide and `dialogHeight` high (0: as its content), corners rounded `dialogRadius` (0:
  // the theme's); a bottom sheet on mobile all the same.
  Q_INVOKABLE vellora::ModalRoute* present(QQmlComponent* component, const QVariantMap& properties, double dialogWidth,
                                           double dialogHeight = 0, double dialogRadius = 0);
  // A sheet at the bottom on every layout that the user drags taller or shorter (AppDraggableSheet).
  Q_INVOKABLE vellora::ModalRoute* showDraggableSheet(QQmlComponent* component, const QVariantMap& properties = {});

 signals:
  void hostChanged();
  // A route to draw, from now until it closes.
  void modalRequested(vellora::ModalRoute* route);

 private:
  // A new route over the layer's width, or null without a layer.
  ModalRoute* open(const ModalPresentation& presentation, const QString& name);

  QPointer<QQuickItem> host_;
};

}  // namespace vellora
