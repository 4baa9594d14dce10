#include "core/ui/ScopedModel.h"

#include "core/ui/UiLogging.h"

namespace vellora {

void ScopedModel::setScope(ProviderScope& scope) {
  if (scope_) return;
  scope_ = &scope;
  bind(scope);
}

void ScopedModel::afterFirstFrame(std::function<void()> step) {
  // A queued call on the model is dropped with the model.
  QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void ScopedModel::componentComplete() {
  if (scope_) return;
  if (ProviderScope* scope = ProviderScope::of(this)) {
    setScope(*scope);
  } else {
    qCWarning(lcUi) << metaObject()->className() << "has no provider scope: attach one to the QML engine";
  }
}

}  // namespace vellora
