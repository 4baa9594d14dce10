#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "components/routes/AppRouter.h"

namespace vellora {

// The names of the routes that carry an id, for QML, so that no screen spells a route out by hand:
//
//   Navigator.showModal(Routes.todoDetail(todoId))
//   Navigator.showModal(Routes.goalRename(goalId), { storedTitle: title })
//
// Each returns what RouteNames returns for C++.
class Routes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A task's editor, "/todos/<id>".
  Q_INVOKABLE [[nodiscard]] QString todoDetail(qint64 id) const { return RouteNames::todoDetail(id); }
  // A task's delete confirmation, "/todos/<id>/delete".
  Q_INVOKABLE [[nodiscard]] QString todoDelete(qint64 id) const { return RouteNames::todoDelete(id); }
  // The alert of a task deleted elsewhere while its editor is open, "/todos/<id>/deleted".
  Q_INVOKABLE [[nodiscard]] QString todoDeleted(qint64 id) const { return RouteNames::todoDeleted(id); }
  // A goal's page, "/goals/<id>".
  Q_INVOKABLE [[nodiscard]] QString goalDetail(qint64 id) const { return RouteNames::goalDetail(id); }
  // A goal's rename dialog, "/goals/<id>/rename".
  Q_INVOKABLE [[nodiscard]] QString goalRename(qint64 id) const { return RouteNames::goalRename(id); }
};

}  // namespace vellora
