/*
 * Defines the list roles of a metro map's items, each as a name with a function that reads its
 * value from a MetroItem.
 */
#include "components/metro/MetroItemRows.h"

namespace vellora {

// The cast to qint64 fixes the integer type that the itemId variant holds.
MetroItemRows::MetroItemRows(QObject* parent)
    : KeyedRowsModel({{"itemId", [](const MetroItem& item) { return QVariant(qint64(item.id)); }},
                      {"date", [](const MetroItem& item) { return QVariant(item.date); }},
                      {"label", [](const MetroItem& item) { return QVariant(item.label); }},
                      {"sublabel", [](const MetroItem& item) { return QVariant(item.sublabel); }},
                      {"color", [](const MetroItem& item) { return QVariant(item.color); }},
                      {"done", [](const MetroItem& item) { return QVariant(item.done); }}},
                     parent) {}

}  // namespace vellora
