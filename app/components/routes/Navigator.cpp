#include "components/routes/Navigator.h"

#include "components/routes/AppRouter.h"

namespace vellora {

void Navigator::setStack(QQuickItem* stack) {
  if (stack == stack_) return;
  disconnect(routeWatch_);
  stack_ = stack;
  if (stack_) routeWatch_ = connect(stack_, SIGNAL(currentRouteNameChanged()), this, SIGNAL(currentRouteNameChanged()));
  emit stackChanged();
  emit currentRouteNameChanged();
}

QString Navigator::currentRouteName() const {
  return stack_ ? stack_->property("currentRouteName").toString() : QString();
}

QObject* Navigator::call(const char* function, const QString& name, const QVariant& arguments, Transition transition) {
  if (!stack_) return nullptr;
  QVariant page;
  QMetaObject::invokeMethod(stack_, function, Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, name),
                            Q_ARG(QVariant, arguments), Q_ARG(QVariant, static_cast<int>(transition)));
  return page.value<QObject*>();
}

QObject* Navigator::push(const QString& name, const QVariant& arguments, Transition transition) {
  return call("pushNamed", name, arguments, transition);
}

QObject* Navigator::replaceAll(const QString& name, const QVariant& arguments, Transition transition) {
  return call("pushNamedAndRemoveAll", name, arguments, transition);
}

void Navigator::pop(Transition transition) {
  if (!stack_) return;
  QVariant page;
  QMetaObject::invokeMethod(stack_, "popRoute", Q_RETURN_ARG(QVariant, page),
                            Q_ARG(QVariant, static_cast<int>(transition)));
}

QVariantMap Navigator::screen(const QString& name) {
  const RoutePage page = AppRouter::screen(name);
  return {{QStringLiteral("source"), page.component}, {QStringLiteral("properties"), page.properties}};
}

}  // namespace vellora
