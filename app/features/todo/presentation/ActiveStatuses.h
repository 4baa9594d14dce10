#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "core/database/rows/TodoStatusData.h"
#include "core/ui/KeyedRowsModel.h"

namespace vellora {

class ProviderScope;
class TodoStatusesNotifier;

// The statuses' rows, keyed by id. Roles: "statusId", "name", "color".
using TodoStatusRows = KeyedRowsModel<TodoStatusData, &TodoStatusData::id>;

// The active project's statuses for a screen model and its QML, followed across the notifier's rebuilds (a
// project change, a status edit). Empty unless the notifier holds its success state. As a list model it is
// patched, not reset: an added status is one inserted row, a renamed or recoloured one a changed row.
//
//   Repeater { model: filters.statuses; AppChip { required property int statusId; required property string name } }
class ActiveStatuses : public vellora::TodoStatusRows {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Each screen model serves the statuses it follows")
  // The number of statuses; it notifies on every change of the list, so a binding that reads it follows a
  // rename too.
  Q_PROPERTY(int count READ rowCount NOTIFY changed)

 public:
  explicit ActiveStatuses(QObject* parent = nullptr);

  // Starts following `scope`'s statuses notifier.
  void bind(ProviderScope& scope);

  [[nodiscard]] const std::vector<TodoStatusData>& statuses() const { return rows(); }
  // True while the notifier holds the project's statuses (even none).
  [[nodiscard]] bool loaded() const { return loaded_; }

  // Replaces the statuses, patching the rows; what a notifier's new state does.
  void setStatuses(std::vector<TodoStatusData> statuses, bool loaded);

 signals:
  void changed();

 private:
  void follow(ProviderScope& scope);
  void refresh();

  std::shared_ptr<TodoStatusesNotifier> notifier_;
  bool loaded_ = false;
};

}  // namespace vellora
