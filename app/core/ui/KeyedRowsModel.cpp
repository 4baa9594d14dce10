/*
 * Answers QML's reads by turning a role number into a column and asking the subclass's size() and
 * roleValue(), which stay consistent even halfway through a patch.
 */
#include "core/ui/KeyedRowsModel.h"

namespace vellora {

KeyedRowsModelBase::KeyedRowsModelBase(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

int KeyedRowsModelBase::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }

QVariant KeyedRowsModelBase::data(const QModelIndex& index, int role) const {
  // With three roles, Qt::UserRole + 2 gives column 2; Qt::DisplayRole gives a negative column and
  // so an empty value.
  const int column = role - Qt::UserRole;
  // checkIndex also tests the row against rowCount(), as roleValue() needs.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || column < 0 ||
      column >= roles_.size())
    return {};
  return roleValue(index.row(), column);
}

QHash<int, QByteArray> KeyedRowsModelBase::roleNames() const {
  QHash<int, QByteArray> names;
  for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_[i]);
  return names;
}

QVariantMap KeyedRowsModelBase::get(int row) const {
  QVariantMap map;
  if (row < 0 || row >= size()) return map;
  for (int i = 0; i < roles_.size(); ++i) map.insert(QString::fromUtf8(roles_[i]), roleValue(row, i));
  return map;
}

}  // namespace vellora
