#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariantMap>

namespace vellora {

// The route table as QML's navigation stack sees it.
class RouteFactory : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // {"name", "arguments", "component", "properties"} for a named route of the application router. An
  // unknown name throws a JavaScript error with the router's message.
  Q_INVOKABLE QVariantMap generateRoute(const QString& name, const QVariant& arguments = {});
  // "/todos/create".
  Q_INVOKABLE QString todoCreate() const;
  // "/todos/" followed by the id.
  Q_INVOKABLE QString todoDetail(qint64 id) const;
};

}  // namespace vellora
