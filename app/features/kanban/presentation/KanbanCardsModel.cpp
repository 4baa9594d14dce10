#include "features/kanban/presentation/KanbanCardsModel.h"

namespace vellora {

KanbanCard KanbanCard::of(const Todo& todo) {
  return {todo.id, todo.title, todo.description.value_or(QString()), todo.priority, todo.isUrgent, todo.statusId};
}

QString KanbanCard::priorityName() const { return todoPriorityName(priority); }

QString KanbanCard::entranceKey() const {
  return QStringLiteral("todo-%1-%2").arg(id).arg(statusId ? QString::number(*statusId) : QStringLiteral("null"));
}

KanbanCardsModel::KanbanCardsModel(QObject* parent)
    : KeyedRowsModel({{"todoId", [](const KanbanCard& card) { return QVariant(qint64(card.id)); }},
                      {"card", [](const KanbanCard& card) { return QVariant::fromValue(card); }}},
                     parent) {}

void KanbanCardsModel::setCards(std::vector<KanbanCard> cards) {
  // A board rebuild hands every column its cards; the columns it left as they were say nothing, so their views
  // keep their layout without a pass over their heights.
  if (cards == rows()) return;
  setRows(std::move(cards));
  emit cardsChanged();
}

bool KanbanCardsModel::replaceCard(const KanbanCard& card) {
  const int row = rowOf(card.id);
  if (row < 0) return false;
  if (rows()[std::size_t(row)] == card) return true;
  replace(card);
  emit cardReplaced(qint64(card.id));
  return true;
}

std::vector<std::int64_t> KanbanCardsModel::ids() const {
  std::vector<std::int64_t> ids;
  ids.reserve(rows().size());
  for (const KanbanCard& card : rows()) ids.push_back(card.id);
  return ids;
}

int KanbanCardsModel::rowOf(std::int64_t id) const {
  for (std::size_t i = 0; i < rows().size(); ++i)
    if (rows()[i].id == id) return int(i);
  return -1;
}

}  // namespace vellora
