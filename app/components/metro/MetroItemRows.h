#pragma once

#include "components/metro/MetroMapModel.h"

namespace vellora {

// A metro map's items as the list model the map reads: roles "itemId", "date", "label", "sublabel", "color",
// "done". Patched, not reset, like every keyed list.
class MetroItemRows : public KeyedRowsModel<MetroItem, &MetroItem::id> {
 public:
  explicit MetroItemRows(QObject* parent = nullptr);
};

}  // namespace vellora
