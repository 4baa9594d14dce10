#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include "core/ui/ModalRoute.h"

namespace vellora {

// The one way screens open and close the application's pages and modals: by route name, through the route table.
// Page requests go out as typed signals that the navigation stack at the window's root (AppNavigationStack)
// carries out; a modal opens on the overlay layer (ModalPresenter) and closes through the route it returns.
//
//   Navigator.push("/project-selection")
//   Navigator.replaceAll("/", {}, Navigator.Fade)
//   Navigator.pop()
//   Navigator.showModal(Routes.todoDetail(todoId))
//   Navigator.showModal("/todos/filters", { initial: values }).closed.connect(result => ...)
class Navigator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // The navigation stack that carries out the page requests: the newest that registered itself (the stack does
  // when it is created); null while there is none.
  Q_PROPERTY(QQuickItem* stack READ stack WRITE setStack NOTIFY stackChanged)
  // The route shown on top of the stack, "" without one; the stack keeps it current.
  Q_PROPERTY(QString currentRouteName READ currentRouteName WRITE setCurrentRouteName NOTIFY currentRouteNameChanged)

 public:
  // How the page comes in: the stack's own animation, at once, or at once and then fading in.
  enum Transition { Default, Immediate, Fade };
  Q_ENUM(Transition)

  using QObject::QObject;

  [[nodiscard]] QQuickItem* stack() const { return stack_; }
  void setStack(QQuickItem* stack);
  [[nodiscard]] QString currentRouteName() const { return currentRouteName_; }
  void setCurrentRouteName(const QString& name);

  // Opens the named page above the current one; false (and routeFailed) when the name is not in the table.
  Q_INVOKABLE bool push(const QString& name, const QVariant& arguments = {}, Transition transition = Default);
  // Opens the named page as the only one.
  Q_INVOKABLE bool replaceAll(const QString& name, const QVariant& arguments = {}, Transition transition = Default);
  // Closes the top page unless it is the last one.
  Q_INVOKABLE void pop(Transition transition = Default);
  // Opens the named modal ("/todos/create", "/todos/42") with `arguments` as its component's properties; null
  // (and routeFailed) when no modal route has that name, or while there is no overlay layer.
  Q_INVOKABLE vellora::ModalRoute* showModal(const QString& name, const QVariantMap& arguments = {});

 signals:
  void stackChanged();
  void currentRouteNameChanged();
  // The stack pushes the page `component` (created with `properties`), named `name`.
  void pushRequested(const QString& name, const QUrl& component, const QVariantMap& properties,
                     vellora::Navigator::Transition transition);
  // The stack replaces every page with this one.
  void replaceAllRequested(const QString& name, const QUrl& component, const QVariantMap& properties,
                           vellora::Navigator::Transition transition);
  // The stack closes its top page unless it is the last one.
  void popRequested(vellora::Navigator::Transition transition);
  // A name that the route table does not know; nothing opened.
  void routeFailed(const QString& message);

 private:
  bool request(bool replace, const QString& name, const QVariant& arguments, Transition transition);

  QPointer<QQuickItem> stack_;
  QString currentRouteName_;
};

}  // namespace vellora
