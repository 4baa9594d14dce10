/*
 * Opens the permission dialog as a modal route and turns its closing into a future. wrappedRoute
 * does the work: the model's closed signal pops the route, and the route's future then completes.
 * The platform's requests and the function made by dialogOf both go through it, while
 * askForNotifications puts a permission check in front of whatever dialog function it is given.
 */
#include "AlertRequestNotification.h"

#include <QtQml/qqml.h>

#include <QPromise>
#include <QQmlEngine>
#include <exception>
#include <stdexcept>

#include "AlertRequestNotificationModel.h"
#include "components/routes/Navigator.h"
#include "core/utils/Futures.h"
#include "features/notification/NotificationLogging.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {

QFuture<void> AlertRequestNotification::wrappedRoute(QObject* context, NotificationService& service) {
  // Gives null for an object that QML did not create, which ends in the failed future below.
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  auto* navigator = engine ? engine->singletonInstance<Navigator*>(qmlTypeId("Vellora", 1, 0, "Navigator")) : nullptr;
  if (!navigator) return failedFuture(std::runtime_error("The notification dialog needs a window to open in"));

  auto* model = new AlertRequestNotificationModel();
  model->setNotificationService(&service);
  ModalRoute* route = navigator->showModal(QStringLiteral("/notifications/permission"),
                                           {{QStringLiteral("controller"), QVariant::fromValue(model)}});
  if (!route) {
    // Until a route exists the model has no parent, so it has to be deleted by hand here.
    delete model;
    return failedFuture(std::runtime_error("The notification dialog needs a window to open in"));
  }
  // From here the route owns the model, which goes when the route is destroyed.
  model->setParent(route);
  QObject::connect(model, &AlertRequestNotificationModel::closed, route, [route] { route->pop({}); });
  // A dialog taken down with its window counts as closed: the route then finishes as dismissed.
  return route->future().then([](const QVariant&) {});
}

void AlertRequestNotification::showOnRequest(NotificationService& service, QObject* context) {
  QObject::connect(&service, &NotificationService::permissionDialogRequested, context,
                   [&service, context](const PermissionDialogRequest& request) {
                     // A dialog that cannot open gives a failed future, so the platform's request
                     // is answered with that failure.
                     request.answerWhen(wrappedRoute(context, service));
                   });
}

std::function<QFuture<void>(QObject*)> AlertRequestNotification::dialogOf(
    std::shared_ptr<NotificationService> service) {
  // The function shares ownership, so the service lives at least as long as the function does.
  return [service = std::move(service)](QObject* context) { return wrappedRoute(context, *service); };
}

QFuture<void> askForNotifications(const std::function<QFuture<bool>()>& checkPermission,
                                  const std::function<QFuture<void>(QObject*)>& showDialog, QObject* context) {
  if (!checkPermission) return readyFuture();
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  // Takes the future rather than a bool: a continuation on the plain value would be skipped after
  // a failure, and the promise would not be finished.
  checkPermission().then(context, [promise, showDialog, context](QFuture<bool> done) {
    // Stays false when the check fails, so the dialog is shown in that case too.
    bool permitted = false;
    try {
      permitted = done.result();
    } catch (const std::exception& error) {
      qCWarning(lcNotification, "Notification permission check failed: %s", error.what());
    }
    if (permitted || !showDialog) {
      promise->finish();
      return;
    }
    showDialog(context).then(context, [promise](QFuture<void> closed) {
      try {
        closed.waitForFinished();
      } catch (const std::exception& error) {
        qCWarning(lcNotification, "Notification permission dialog failed: %s", error.what());
      }
      // Reached after a failed dialog as well, so the caller sees a normal completion.
      promise->finish();
    });
  });
  return promise->future();
}

}  // namespace vellora
