#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/ui/KeyedListModel.h"
#include "core/ui/ScopedModel.h"

namespace vellora {

class TodoStatusesNotifier;

// The statuses screen: the active project's statuses, following every rebuild of their state (a project change,
// a saved status).
// The base is named in full: the QML type registrar does not resolve it inside the namespace.
class StatusesSettingsModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // "initial" (no active project), "loading", "success" or "exception".
  Q_PROPERTY(QString status READ status NOTIFY statusChanged)
  // The statuses in project order. Roles: id, name, color (QColor), argb (the stored 32-bit value).
  Q_PROPERTY(vellora::KeyedListModel* rows READ rows CONSTANT)

 public:
  explicit StatusesSettingsModel(QObject* parent = nullptr);

  [[nodiscard]] QString status() const { return status_; }
  [[nodiscard]] KeyedListModel* rows() { return &rows_; }

 signals:
  void statusChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void follow(ProviderScope& scope);
  void refresh();

  std::shared_ptr<TodoStatusesNotifier> notifier_;
  QString status_ = QStringLiteral("initial");
  KeyedListModel rows_;
};

}  // namespace vellora
