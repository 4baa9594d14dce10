#include "core/ui/KitSignals.h"

#include <QMetaMethod>

namespace vellora {

namespace {

// QObject::isSignalConnected is protected; a pointer to it formed in a subclass may be called on any QObject.
struct ReceiverProbe : QObject {
  static auto isConnected() { return &ReceiverProbe::isSignalConnected; }
};

}  // namespace

bool KitSignals::hasHandler(QObject* object, const QString& signal) {
  if (object == nullptr) return false;
  const QByteArray name = signal.toUtf8();
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == QMetaMethod::Signal && method.name() == name &&
        (object->*ReceiverProbe::isConnected())(method)) {
      return true;
    }
  }
  return false;
}

}  // namespace vellora
