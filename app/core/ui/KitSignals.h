#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace vellora {

// Whether a signal of an object has a receiver: an `onClicked:` handler given where a control is used, a
// `Connections` that targets it, or a C++ connection. The kit's controls ask once they are completed: a button
// without a `clicked` handler is disabled, a card without `tapped` or `longPressed` handlers is not pressable, a
// chip without a `deleteClicked` handler shows no cross. A connection made after the control completed does not
// change it.
//
//   Item { id: root; signal clicked(); property bool handled
//          Component.onCompleted: handled = KitSignals.hasHandler(root, "clicked") }
class KitSignals : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // True when the signal named `signal` (declared in C++ or in QML) of `object` has at least one receiver; false
  // for a null object or a name that is no signal of it.
  Q_INVOKABLE static bool hasHandler(QObject* object, const QString& signal);
};

}  // namespace vellora
