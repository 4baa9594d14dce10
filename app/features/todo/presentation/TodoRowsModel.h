#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoStatusData.h"
#include "features/todo/data/TodoRepositoryEvent.h"

namespace vellora {

// Task cards for QML, one row per task in list order. A new list patches the model where it differs from the
// old one (one card added, changed or removed is one insert, change or removal), so a change event costs one
// row, not a reset, and the cards that stay keep their delegates.
class TodoRowsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  // The number of cards.
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

 public:
  enum Role {
    TodoIdRole = Qt::UserRole + 1,  // "todoId": the task's id
    TitleRole,                      // "title"
    PriorityRole,                   // "priority": "low", "medium" or "high"
    StartTimeRole,                  // "startTime": the start as HH:mm
    EndTimeRole,                    // "endTime": the end as HH:mm
    StatusNameRole,                 // "statusName": the task's status among the given ones; empty without one
    StatusColorRole,                // "statusColor": that status's colour
    IsUrgentRole,                   // "isUrgent"
  };
  Q_ENUM(Role)

  explicit TodoRowsModel(QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  [[nodiscard]] const std::vector<Todo>& todos() const { return todos_; }
  void setTodos(std::vector<Todo> todos);
  // Follows one change event the way the task list patches itself, row by row, without comparing the rest.
  void apply(const TodoRepositoryEvent& event, std::optional<std::int64_t> listedProjectId);
  // The statuses the cards' badges are looked up in.
  void setStatuses(std::vector<TodoStatusData> statuses);

  // The card at `row` as a map of its roles; empty outside the list.
  Q_INVOKABLE [[nodiscard]] QVariantMap get(int row) const;

 signals:
  void countChanged();

 private:
  [[nodiscard]] const TodoStatusData* statusOf(const Todo& todo) const;

  std::vector<Todo> todos_;
  std::vector<TodoStatusData> statuses_;
};

}  // namespace vellora
