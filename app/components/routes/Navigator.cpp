#include "components/routes/Navigator.h"

#include <QQmlEngine>

#include "components/routes/AppRouter.h"
#include "components/routes/RoutesLogging.h"
#include "core/ui/ModalPresenter.h"

namespace vellora {

void Navigator::setStack(QQuickItem* stack) {
  if (stack == stack_) return;
  stack_ = stack;
  emit stackChanged();
}

void Navigator::setCurrentRouteName(const QString& name) {
  if (name == currentRouteName_) return;
  currentRouteName_ = name;
  emit currentRouteNameChanged();
}

bool Navigator::request(bool replace, const QString& name, const QVariant& arguments, Transition transition) {
  PageRoute route;
  try {
    route = appRouter().router().onGenerateRoute({name, arguments});
  } catch (const RouteNotFoundError& error) {
    qCWarning(lcRoutes).noquote() << error.what();
    emit routeFailed(QString::fromStdString(error.what()));
    return false;
  }
  if (replace) {
    emit replaceAllRequested(route.name, route.page.component, route.page.properties, transition);
  } else {
    emit pushRequested(route.name, route.page.component, route.page.properties, transition);
  }
  return true;
}

bool Navigator::push(const QString& name, const QVariant& arguments, Transition transition) {
  return request(false, name, arguments, transition);
}

bool Navigator::replaceAll(const QString& name, const QVariant& arguments, Transition transition) {
  return request(true, name, arguments, transition);
}

void Navigator::pop(Transition transition) { emit popRequested(transition); }

ModalRoute* Navigator::showModal(const QString& name, const QVariantMap& arguments) {
  ModalPage modal;
  try {
    modal = appRouter().router().modal(name, arguments);
  } catch (const RouteNotFoundError& error) {
    qCWarning(lcRoutes).noquote() << error.what();
    emit routeFailed(QString::fromStdString(error.what()));
    return nullptr;
  }
  QQmlEngine* engine = qmlEngine(this);
  auto* presenter =
      engine ? engine->singletonInstance<ModalPresenter*>(qmlTypeId("Vellora", 1, 0, "ModalPresenter")) : nullptr;
  if (!presenter || !presenter->host()) return nullptr;
  return presenter->show(modal.presentation, modal.page.component, modal.page.properties, modal.name);
}

}  // namespace vellora
