#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>

namespace vellora {

// The one way screens move between the application's pages: by route name, through the route table, on the
// navigation stack at the window's root (AppNavigationStack sets itself here when it is created).
//
//   Navigator.push("/project-selection")
//   Navigator.replaceAll("/", {}, Navigator.Fade)
//   Navigator.pop()
class Navigator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // The root navigation stack; null while there is none (nothing then moves).
  Q_PROPERTY(QQuickItem* stack READ stack WRITE setStack NOTIFY stackChanged)
  // The route shown on top, "" without a stack.
  Q_PROPERTY(QString currentRouteName READ currentRouteName NOTIFY currentRouteNameChanged)

 public:
  // How the page comes in: the stack's own animation, at once, or at once and then fading in.
  enum Transition { Default, Immediate, Fade };
  Q_ENUM(Transition)

  using QObject::QObject;

  [[nodiscard]] QQuickItem* stack() const { return stack_; }
  void setStack(QQuickItem* stack);
  [[nodiscard]] QString currentRouteName() const;

  // Opens the named route above the current page; returns the page, or null when the name is not in the table
  // (the stack reports it).
  Q_INVOKABLE QObject* push(const QString& name, const QVariant& arguments = {}, Transition transition = Default);
  // Opens the named route as the only page.
  Q_INVOKABLE QObject* replaceAll(const QString& name, const QVariant& arguments = {}, Transition transition = Default);
  // Closes the top page unless it is the last one.
  Q_INVOKABLE void pop(Transition transition = Default);
  // A screen of the module by name, for a modal that shows it: {source, properties}, its placeholder (which names
  // it) until the module has the screen.
  Q_INVOKABLE [[nodiscard]] static QVariantMap screen(const QString& name);

 signals:
  void stackChanged();
  void currentRouteNameChanged();

 private:
  QObject* call(const char* function, const QString& name, const QVariant& arguments, Transition transition);

  QPointer<QQuickItem> stack_;
  QMetaObject::Connection routeWatch_;
};

}  // namespace vellora
