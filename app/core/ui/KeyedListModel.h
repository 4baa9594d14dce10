#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantMap>

namespace vellora {

// A list of rows for QML, each a map whose keys are the role names and whose "id" (a number or a name) names the row.
// Setting a new list patches the model (removes, inserts and changes rows) instead of resetting it, so delegates of
// unchanged rows stay as they are.
class KeyedListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  // The number of rows.
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

 public:
  // `roles` are the keys of every row, "id" among them.
  explicit KeyedListModel(QList<QByteArray> roles, QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  [[nodiscard]] const QList<QVariantMap>& rows() const { return rows_; }
  // The row at `index` as a map; empty outside the list.
  Q_INVOKABLE [[nodiscard]] QVariantMap get(int index) const;
  void setRows(const QList<QVariantMap>& rows);

 signals:
  void countChanged();

 private:
  QList<QByteArray> roles_;
  QList<QVariantMap> rows_;
};

}  // namespace vellora
