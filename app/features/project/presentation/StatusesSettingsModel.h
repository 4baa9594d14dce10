#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/database/rows/TodoStatusData.h"
#include "core/ui/KeyedRowsModel.h"
#include "core/ui/ScopedModel.h"
#include "core/ui/ScreenStatus.h"

namespace vellora {

class TodoStatusesNotifier;

// The statuses screen: the active project's statuses, following every rebuild of their state (a project change,
// a saved status).
class StatusesSettingsModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // Initial (no active project), Loading, Success or Exception.
  Q_PROPERTY(vellora::NotifierStatus::Status status READ status NOTIFY statusChanged)
  // The statuses in project order. Roles: id, name, color (QColor), argb (the stored 32-bit value).
  Q_PROPERTY(vellora::KeyedRowsModelBase* rows READ rows CONSTANT)

 public:
  explicit StatusesSettingsModel(QObject* parent = nullptr);

  [[nodiscard]] NotifierStatus::Status status() const { return status_; }
  [[nodiscard]] KeyedRowsModel<TodoStatusData, &TodoStatusData::id>* rows() { return &rows_; }

 signals:
  void statusChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void follow(ProviderScope& scope);
  void refresh();

  std::shared_ptr<TodoStatusesNotifier> notifier_;
  NotifierStatus::Status status_ = NotifierStatus::Initial;
  KeyedRowsModel<TodoStatusData, &TodoStatusData::id> rows_;
};

}  // namespace vellora
