#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/database/rows/Todo.h"
#include "core/ui/KeyedRowsModel.h"

namespace vellora {

// What a board card shows of its task, and what the carried card and its placeholder show while it is dragged.
struct KanbanCard {
  Q_GADGET
  QML_VALUE_TYPE(kanbanCard)
  Q_PROPERTY(qint64 todoId READ todoId)
  Q_PROPERTY(QString title MEMBER title)
  // Empty without a description.
  Q_PROPERTY(QString description MEMBER description)
  // "low", "medium" or "high".
  Q_PROPERTY(QString priority READ priorityName)
  Q_PROPERTY(bool isUrgent MEMBER isUrgent)
  // The key of the card's entrance: "todo-", the task id, "-" and its status id (or "null"), so that the entrance
  // plays again in another column but not for a new place in the same one.
  Q_PROPERTY(QString entranceKey READ entranceKey)

 public:
  std::int64_t id = 0;
  QString title;
  QString description;
  TodoPriority priority = TodoPriority::low;
  bool isUrgent = false;
  std::optional<std::int64_t> statusId;

  [[nodiscard]] static KanbanCard of(const Todo& todo);
  [[nodiscard]] qint64 todoId() const { return qint64(id); }
  [[nodiscard]] QString priorityName() const;
  [[nodiscard]] QString entranceKey() const;

  friend bool operator==(const KanbanCard&, const KanbanCard&) = default;
};

// The cards of one board column, in display order, keyed by task id. Roles: "todoId" and "card" (a kanbanCard).
class KanbanCardsModel : public vellora::KeyedRowsModel<vellora::KanbanCard, &vellora::KanbanCard::id> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Each board column owns its cards")

 public:
  explicit KanbanCardsModel(QObject* parent = nullptr);

  // Makes `cards` the column's cards (patched, as setRows does) and then says so; the same cards again change
  // nothing and say nothing.
  void setCards(std::vector<KanbanCard> cards);

  // Replaces the card of `card`'s task where it stands, and says so when it differs; false when the column does
  // not hold the task.
  bool replaceCard(const KanbanCard& card);

  // The task ids in display order.
  [[nodiscard]] std::vector<std::int64_t> ids() const;
  // The row of the task, or -1 when the column does not hold it.
  [[nodiscard]] int rowOf(std::int64_t id) const;

 signals:
  // The cards changed; emitted once the new list stands, unlike the row signals, which come while it is patched.
  void cardsChanged();
  // The card of task `id` was replaced where it stands (replaceCard); the other cards are as they were.
  void cardReplaced(qint64 id);
};

}  // namespace vellora
