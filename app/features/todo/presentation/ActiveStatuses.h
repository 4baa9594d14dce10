#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "core/database/rows/TodoStatusData.h"

namespace vellora {

class ProviderScope;
class TodoStatusesNotifier;

// The active project's statuses for a screen model and its QML, followed across the notifier's rebuilds (a
// project change, a status edit). Empty unless the notifier holds its success state. As a list model it is
// patched, not reset: an added status is one inserted row, a renamed or recoloured one a changed row.
//
//   Repeater { model: filters.statuses; AppChip { required property int statusId; required property string name } }
class ActiveStatuses : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Each screen model serves the statuses it follows")
  // The number of statuses; it notifies on every change of the list, so a binding that reads it follows a
  // rename too.
  Q_PROPERTY(int count READ count NOTIFY changed)

 public:
  enum Role { StatusIdRole = Qt::UserRole + 1, NameRole, ColorRole };
  Q_ENUM(Role)

  explicit ActiveStatuses(QObject* parent = nullptr);

  // Starts following `scope`'s statuses notifier.
  void bind(ProviderScope& scope);

  [[nodiscard]] const std::vector<TodoStatusData>& statuses() const { return statuses_; }
  // True while the notifier holds the project's statuses (even none).
  [[nodiscard]] bool loaded() const { return loaded_; }
  [[nodiscard]] int count() const { return static_cast<int>(statuses_.size()); }

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
  // The status at `row` as {statusId, name, color}, for a control that takes its entries as a list; empty
  // outside the list.
  Q_INVOKABLE [[nodiscard]] QVariantMap get(int row) const;

  // Replaces the statuses, patching the rows; what a notifier's new state does.
  void setStatuses(std::vector<TodoStatusData> statuses, bool loaded);

 signals:
  void changed();

 private:
  void follow(ProviderScope& scope);
  void refresh();

  std::shared_ptr<TodoStatusesNotifier> notifier_;
  std::vector<TodoStatusData> statuses_;
  bool loaded_ = false;
};

}  // namespace vellora
