#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

#include "core/di/ProviderScope.h"

namespace vellora {

// A screen model that reads the application's states from a provider scope: the scope of its QML engine once
// the component is complete, or the one a test hands to `setScope`.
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

 private:
  QPointer<ProviderScope> scope_;
};

}  // namespace vellora
