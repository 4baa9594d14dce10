#pragma once

#include <QtQml/qqmlregistration.h>

#include <QStringList>
#include <QVariantList>
#include <memory>

#include "core/ui/ScopedModel.h"

namespace vellora {

class TodoViewNotifier;

// The views settings: one switch per task view, showing whether the view is enabled, switching it through the
// enabled-views state (which changes once the new set is stored).
class TodoViewsModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The seven rows in view order: {view, label, icon}; the labels are the same in every language.
  Q_PROPERTY(QVariantList views READ views CONSTANT)
  // The names of the enabled views.
  Q_PROPERTY(QStringList enabledViews READ enabledViews NOTIFY enabledViewsChanged)

 public:
  using ScopedModel::ScopedModel;

  [[nodiscard]] static QVariantList views();
  [[nodiscard]] QStringList enabledViews() const;

  // Switches the named view on or off, without waiting for the write.
  Q_INVOKABLE void setViewEnabled(const QString& view, bool enabled);

 signals:
  void enabledViewsChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  std::shared_ptr<TodoViewNotifier> notifier_;
};

}  // namespace vellora
