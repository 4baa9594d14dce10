#include "AlertRequestNotification.h"

#include <QtQml/qqml.h>

#include <QPromise>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <stdexcept>

#include "AlertRequestNotificationModel.h"
#include "core/ui/ModalPresenter.h"
#include "core/utils/Futures.h"

namespace vellora {

namespace {

// The layer the dialog covers: the application's overlay layer when there is one, else the whole window.
QQuickItem* layerFor(QObject* context, QQmlEngine& engine) {
  if (auto* presenter = engine.singletonInstance<ModalPresenter*>(qmlTypeId("Vellora", 1, 0, "ModalPresenter"))) {
    if (QQuickItem* host = presenter->host()) return host;
  }
  for (QObject* object = context; object; object = object->parent()) {
    if (auto* item = qobject_cast<QQuickItem*>(object); item && item->window()) return item->window()->contentItem();
    if (auto* window = qobject_cast<QQuickWindow*>(object)) return window->contentItem();
  }
  return nullptr;
}

}  // namespace

QFuture<void> AlertRequestNotification::wrappedRoute(QObject* context, NotificationService& service) {
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  if (!engine) return failedFuture(std::runtime_error("The notification dialog needs a window to open in"));
  QQuickItem* layer = layerFor(context, *engine);
  if (!layer) return failedFuture(std::runtime_error("The notification dialog needs a window to open in"));

  auto* model = new AlertRequestNotificationModel();
  model->setNotificationService(&service);
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Vellora/AlertRequestNotification.qml")));
  QObject* created = component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(model)}},
                                                           qmlContext(layer));
  auto* dialog = qobject_cast<QQuickItem*>(created);
  if (!dialog) {
    delete created;
    delete model;
    qWarning().noquote() << component.errorString();
    return failedFuture(std::runtime_error("The notification dialog could not be created"));
  }
  model->setParent(dialog);
  dialog->setParent(layer);
  dialog->setParentItem(layer);

  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QObject::connect(model, &AlertRequestNotificationModel::closed, dialog, [promise, dialog] {
    promise->finish();
    dialog->deleteLater();
  });
  // A dialog taken down with its window counts as closed.
  QObject::connect(dialog, &QObject::destroyed, [promise] {
    if (!promise->future().isFinished()) promise->finish();
  });
  return promise->future();
}

}  // namespace vellora
