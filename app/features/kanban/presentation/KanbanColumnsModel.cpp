/*
 * Translates board columns into the values QML delegates read, through one function per role
 * handed to KeyedRowsModel.
 */
#include "features/kanban/presentation/KanbanColumnsModel.h"

#include <QColor>

#include "features/kanban/presentation/KanbanCardsModel.h"

namespace vellora {

KanbanColumnsModel::KanbanColumnsModel(QObject* parent)
    : KeyedRowsModel(
          {{"columnKey", [](const KanbanColumnRow& column) { return QVariant(qint64(column.key)); }},
           {"statusId",
            [](const KanbanColumnRow& column) {
              // A wrapped nullptr arrives in QML as null, whereas an empty QVariant would arrive
              // as undefined.
              return column.statusId ? QVariant(qint64(*column.statusId)) : QVariant::fromValue(nullptr);
            }},
           {"title", [](const KanbanColumnRow& column) { return QVariant(column.title); }},
           {"color",
            [](const KanbanColumnRow& column) {
              // fromRgba keeps the stored alpha, so a stored colour can be transparent too;
              // "hasColor" tells that from no colour.
              return QVariant(column.color ? QColor::fromRgba(*column.color) : QColor(Qt::transparent));
            }},
           {"hasColor", [](const KanbanColumnRow& column) { return QVariant(column.color.has_value()); }},
           {"cards", [](const KanbanColumnRow& column) { return QVariant::fromValue<QObject*>(column.cards); }},
           {"count", [](const KanbanColumnRow& column) { return QVariant(column.count); }}},
          parent) {}

}  // namespace vellora
