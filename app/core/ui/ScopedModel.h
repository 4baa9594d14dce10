#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <functional>

#include "core/di/ProviderScope.h"

namespace vellora {

// A screen model that reads the application's states from a provider scope: the scope of its QML engine once
// the component is complete, or the one a test hands to `setScope`.
//
// Every QML type derived from one of ours names its base in full, although both sit in this namespace:
// `class TodoScreenModel : public vellora::ScopedModel` (likewise `vellora::ItemWindowFilter`, `vellora::KitRoute`).
// The QML type registrar does not resolve an unqualified base inside the namespace.
class ScopedModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ANONYMOUS
  Q_INTERFACES(QQmlParserStatus)

 public:
  using QObject::QObject;

  // Binds the model to `scope` (once; later calls are ignored).
  void setScope(ProviderScope& scope);
  [[nodiscard]] ProviderScope* scope() const { return scope_; }

  void classBegin() override {}
  void componentComplete() override;

 protected:
  // Called once the scope is known: read providers and connect to them here.
  virtual void bind(ProviderScope& scope) = 0;
  // Runs `step` once the screen being built is up: on a later turn of the event loop than the one building it, so
  // a first load starts after the screen's construction rather than inside it. Never runs once the model is gone.
  void afterFirstFrame(std::function<void()> step);

 private:
  QPointer<ProviderScope> scope_;
};

}  // namespace vellora
