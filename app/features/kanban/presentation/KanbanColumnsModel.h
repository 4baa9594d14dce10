#pragma once

#include <QtQml/qqmlregistration.h>

#include <QRgb>
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/ui/KeyedRowsModel.h"

namespace vellora {

class KanbanCardsModel;

// One column of the board as QML draws it.
struct KanbanColumnRow {
  // The column's key: its status id, or kNoStatusKey for "No Status".
  static constexpr std::int64_t kNoStatusKey = std::numeric_limits<std::int64_t>::min();

  std::int64_t key = kNoStatusKey;
  std::optional<std::int64_t> statusId;
  QString title;
  std::optional<QRgb> color;
  // Owned by the board's model; one per column key for as long as the column stands.
  KanbanCardsModel* cards = nullptr;
  int count = 0;

  friend bool operator==(const KanbanColumnRow&, const KanbanColumnRow&) = default;
};

// The board's columns, "No Status" first, keyed by status. Roles: "columnKey"; "statusId" (null for "No Status");
// "title"; "color" (transparent without one) and "hasColor"; "cards" (the column's KanbanCardsModel); "count".
class KanbanColumnsModel : public vellora::KeyedRowsModel<vellora::KanbanColumnRow, &vellora::KanbanColumnRow::key> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The board's model owns its columns")

 public:
  explicit KanbanColumnsModel(QObject* parent = nullptr);
};

}  // namespace vellora
