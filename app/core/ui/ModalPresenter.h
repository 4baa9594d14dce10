#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "core/ui/ModalRoute.h"

namespace vellora {

// Opens modal routes, choosing each one's form from the window width at that moment. AppModalHost draws them;
// screens call its showAppModal()/view() rather than this directly.
class ModalPresenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A new open route owned by `owner`; `selfPresenting` gives the wider dialog of AppModalBottomSheet.view.
  Q_INVOKABLE vellora::ModalRoute* open(QObject* owner, double windowWidth, bool selfPresenting) const {
    return new ModalRoute(windowWidth, selfPresenting ? ModalRoute::Kind::selfPresenting : ModalRoute::Kind::component,
                          owner);
  }
};

}  // namespace vellora
