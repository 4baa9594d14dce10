#include "AlertRequestNotification.h"

#include <QtQml/qqml.h>

#include <QQmlEngine>
#include <stdexcept>

#include "AlertRequestNotificationModel.h"
#include "components/routes/Navigator.h"
#include "core/utils/Futures.h"

namespace vellora {

QFuture<void> AlertRequestNotification::wrappedRoute(QObject* context, NotificationService& service) {
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  auto* navigator = engine ? engine->singletonInstance<Navigator*>(qmlTypeId("Vellora", 1, 0, "Navigator")) : nullptr;
  if (!navigator) return failedFuture(std::runtime_error("The notification dialog needs a window to open in"));

  auto* model = new AlertRequestNotificationModel();
  model->setNotificationService(&service);
  ModalRoute* route = navigator->showModal(QStringLiteral("/notifications/permission"),
                                           {{QStringLiteral("controller"), QVariant::fromValue(model)}});
  if (!route) {
    delete model;
    return failedFuture(std::runtime_error("The notification dialog needs a window to open in"));
  }
  model->setParent(route);
  QObject::connect(model, &AlertRequestNotificationModel::closed, route, [route] { route->pop({}); });
  // A dialog taken down with its window counts as closed: the route then finishes as dismissed.
  return route->future().then([](const QVariant&) {});
}

}  // namespace vellora
