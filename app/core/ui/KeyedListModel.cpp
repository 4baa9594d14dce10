#include "core/ui/KeyedListModel.h"

#include <QSet>

namespace vellora {

namespace {
const QString kId = QStringLiteral("id");

// Ids are numbers or names; their text form tells rows apart.
QString idOf(const QVariantMap& row) { return row.value(kId).toString(); }
}  // namespace

KeyedListModel::KeyedListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

int KeyedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
  const int column = role - Qt::UserRole;
  if (!index.isValid() || index.row() >= rows_.size() || column < 0 || column >= roles_.size()) return {};
  return rows_[index.row()].value(QString::fromUtf8(roles_[column]));
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
  QHash<int, QByteArray> names;
  for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_[i]);
  return names;
}

QVariantMap KeyedListModel::get(int index) const {
  return index >= 0 && index < rows_.size() ? rows_[index] : QVariantMap();
}

void KeyedListModel::setRows(const QList<QVariantMap>& rows) {
  const int countBefore = int(rows_.size());
  QSet<QString> wanted;
  for (const QVariantMap& row : rows) wanted.insert(idOf(row));
  // The ids of rows_ from position i on.
  QSet<QString> ahead;
  for (const QVariantMap& row : rows_) ahead.insert(idOf(row));

  const auto removeAt = [this, &ahead](int i) {
    beginRemoveRows({}, i, i);
    ahead.remove(idOf(rows_[i]));
    rows_.removeAt(i);
    endRemoveRows();
  };
  int i = 0;
  for (const QVariantMap& row : rows) {
    const QString id = idOf(row);
    while (i < rows_.size() && idOf(rows_[i]) != id) {
      // A new row goes in before the current one; a row that left, or one that moved behind this one, goes out
      // (a moved row comes back in at its new place).
      if (wanted.contains(idOf(rows_[i])) && !ahead.contains(id)) break;
      removeAt(i);
    }
    if (i < rows_.size() && idOf(rows_[i]) == id) {
      ahead.remove(id);
      if (rows_[i] != row) {
        rows_[i] = row;
        emit dataChanged(index(i), index(i));
      }
    } else {
      beginInsertRows({}, i, i);
      rows_.insert(i, row);
      endInsertRows();
    }
    ++i;
  }
  if (i < rows_.size()) {
    beginRemoveRows({}, i, int(rows_.size()) - 1);
    rows_.erase(rows_.begin() + i, rows_.end());
    endRemoveRows();
  }
  if (rows_.size() != countBefore) emit countChanged();
}

}  // namespace vellora
