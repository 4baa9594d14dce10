#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>
#include <vector>

namespace vellora {

// What QML sees of every keyed list: the row count and a row as a map. The rows and their roles belong to
// KeyedRowsModel<Row, key> below; this part exists because a template cannot carry Q_OBJECT.
class KeyedRowsModelBase : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  // The number of rows.
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

 public:
  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  // Role Qt::UserRole + i is the i-th role the model was made with.
  [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

  // The row at `row` as a map of its roles; empty outside the list.
  Q_INVOKABLE [[nodiscard]] QVariantMap get(int row) const;

  // How many whole lists were compared with the shown one (setRows calls). Each costs a pass over both lists,
  // which a single-row change should never pay; tests hold the list page to one per load.
  [[nodiscard]] std::uint64_t listDiffs() const { return listDiffs_; }

 signals:
  void countChanged();

 protected:
  KeyedRowsModelBase(QList<QByteArray> roles, QObject* parent);

  [[nodiscard]] virtual int size() const = 0;
  // The value of the role at `column` of the roles for the row at `row` (within the list).
  [[nodiscard]] virtual QVariant roleValue(int row, int column) const = 0;
  void countedDiff() { ++listDiffs_; }

 private:
  QList<QByteArray> roles_;
  std::uint64_t listDiffs_ = 0;
};

// A list of typed rows for QML, told apart by `key` (a member pointer or a function of the row): `setRows` patches
// the shown list into a new one with inserts, removals and changes, never a reset, so the delegates of rows that
// stay keep their state; the single-row operations follow one known change without looking at the rest.
//
//   struct ProjectRow { std::int64_t id; QString name; friend bool operator==(...) = default; };
//   KeyedRowsModel<ProjectRow, &ProjectRow::id> rows{{{"id", [](const ProjectRow& r) { return QVariant(r.id); }},
//                                                    {"name", [](const ProjectRow& r) { return QVariant(r.name); }}}};
//   rows.setRows(projects);
template <class Row, auto key>
class KeyedRowsModel : public KeyedRowsModelBase {
 public:
  using Key = std::decay_t<std::invoke_result_t<decltype(key), const Row&>>;
  // A role: its name in QML and the row's value for it.
  struct Role {
    QByteArray name;
    std::function<QVariant(const Row&)> value;
  };

  explicit KeyedRowsModel(std::vector<Role> roles, QObject* parent = nullptr)
      : KeyedRowsModelBase(namesOf(roles), parent), roles_(std::move(roles)) {}

  [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }

  // Makes the list `rows`, patched from the shown one: a row whose key is gone is removed, a new one inserted
  // where it stands, a kept one changed in place when its value differs; a row that moved goes out and comes back
  // in at its new place. Costs a pass over both lists (key sets only for the rows between the common ends), with
  // no copying or moving of the rows that stay.
  void setRows(std::vector<Row> rows);

  // Follows changes known by key in one pass over the rows, without comparing lists: every row for which
  // `leaves(key)` holds goes (neighbours in one removal), one for which `replacement(key)` gives a row (a
  // `const Row*`, null for none) becomes that row, announced when it differs, and `front` comes before the first
  // row as one insertion. Costs one pass over the rows, with the moves that the removals and the insertion take.
  template <class Leaves, class Replacement>
  void patch(Leaves leaves, Replacement replacement, std::vector<Row> front);

  // Inserts `row` at `position` (0 to the count).
  void insertAt(int position, Row row) {
    beginInsertRows({}, position, position);
    rows_.insert(rows_.begin() + position, std::move(row));
    endInsertRows();
    emit countChanged();
  }
  // Appends `rows` after the last row, as one insertion.
  void append(std::vector<Row> rows) {
    if (rows.empty()) return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
    emit countChanged();
  }
  // Replaces every row whose key is `row`'s by `row`; false when there is none.
  bool replace(const Row& row) {
    bool found = false;
    for (int i = 0; i < int(rows_.size()); ++i) {
      if (keyOf(rows_[std::size_t(i)]) != keyOf(row)) continue;
      found = true;
      if (rows_[std::size_t(i)] == row) continue;
      rows_[std::size_t(i)] = row;
      emit dataChanged(index(i), index(i));
    }
    return found;
  }
  // Removes every row whose key is `rowKey`; false when there is none.
  bool remove(const Key& rowKey) {
    const std::size_t before = rows_.size();
    for (int i = int(rows_.size()); i-- > 0;) {
      if (keyOf(rows_[std::size_t(i)]) != rowKey) continue;
      beginRemoveRows({}, i, i);
      rows_.erase(rows_.begin() + i);
      endRemoveRows();
    }
    if (rows_.size() == before) return false;
    emit countChanged();
    return true;
  }

 protected:
  [[nodiscard]] int size() const override { return placed_ + int(rows_.size()) - taken_; }
  [[nodiscard]] QVariant roleValue(int row, int column) const override {
    return roles_[std::size_t(column)].value(rowAt(row));
  }
  // The row shown at `row`, also while setRows is patching.
  [[nodiscard]] const Row& rowAt(int row) const {
    if (row < placed_) return incoming_[std::size_t(row)];
    return rows_[std::size_t(row - placed_ + taken_)];
  }

 private:
  static Key keyOf(const Row& row) { return std::invoke(key, row); }
  // Ends a patch through incoming_: the list it built becomes the rows.
  void takeIncoming() {
    rows_ = std::move(incoming_);
    incoming_.clear();
    placed_ = 0;
    taken_ = 0;
  }
  // Announces the rows at `changed` (their final places) and the count, if it differs from `oldSize`.
  void announce(const std::vector<int>& changed, int oldSize) {
    for (int row : changed) emit dataChanged(index(row), index(row));
    if (int(rows_.size()) != oldSize) emit countChanged();
  }
  static QList<QByteArray> namesOf(const std::vector<Role>& roles) {
    QList<QByteArray> names;
    for (const Role& role : roles) names.append(role.name);
    return names;
  }

  std::vector<Role> roles_;
  std::vector<Row> rows_;
  // While setRows patches, the list shown is incoming_[0, placed_) followed by rows_[taken_, end): each step
  // moves one boundary, so no row is moved in memory until the new list takes over at the end.
  std::vector<Row> incoming_;
  int placed_ = 0;
  int taken_ = 0;
};

template <class Row, auto key>
template <class Leaves, class Replacement>
void KeyedRowsModel<Row, key>::patch(Leaves leaves, Replacement replacement, std::vector<Row> front) {
  // A few runs of leaving rows are erased where they stand; past that, every row is moved once into a new list.
  constexpr int kRunsErasedInPlace = 4;
  const int old = int(rows_.size());
  // Replacements are made in place first; they are announced once every row stands where it ends.
  std::vector<int> changed;
  std::vector<bool> leaving(std::size_t(old), false);
  int runs = 0;
  for (int i = 0; i < old; ++i) {
    Row& row = rows_[std::size_t(i)];
    if (leaves(keyOf(row))) {
      leaving[std::size_t(i)] = true;
      if (i == 0 || !leaving[std::size_t(i - 1)]) ++runs;
    } else if (const Row* next = replacement(keyOf(row)); next && !(row == *next)) {
      row = *next;
      changed.push_back(i);
    }
  }
  const int arriving = int(front.size());
  if (runs <= kRunsErasedInPlace) {
    for (int end = old; end-- > 0;) {
      if (!leaving[std::size_t(end)]) continue;
      int start = end;
      while (start > 0 && leaving[std::size_t(start - 1)]) --start;
      beginRemoveRows({}, start, end);
      rows_.erase(rows_.begin() + start, rows_.begin() + end + 1);
      endRemoveRows();
      end = start;
    }
    if (arriving > 0) {
      beginInsertRows({}, 0, arriving - 1);
      rows_.insert(rows_.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
      endInsertRows();
    }
    // A changed row moves down by the new rows and up by the leaving ones before it.
    int gone = 0;
    auto nextChanged = changed.begin();
    for (int i = 0; i < old && nextChanged != changed.end(); ++i) {
      if (leaving[std::size_t(i)]) ++gone;
      if (*nextChanged == i) *nextChanged++ = i - gone + arriving;
    }
  } else {
    // The list shown is incoming_[0, placed_) followed by rows_[taken_, end), as while setRows patches.
    incoming_ = std::move(front);
    incoming_.reserve(std::size_t(arriving + old));
    placed_ = 0;
    taken_ = 0;
    if (arriving > 0) {
      beginInsertRows({}, 0, arriving - 1);
      placed_ = arriving;
      endInsertRows();
    }
    auto nextChanged = changed.begin();
    while (taken_ < old) {
      if (leaving[std::size_t(taken_)]) {
        int count = 1;
        while (taken_ + count < old && leaving[std::size_t(taken_ + count)]) ++count;
        beginRemoveRows({}, placed_, placed_ + count - 1);
        taken_ += count;
        endRemoveRows();
        continue;
      }
      if (nextChanged != changed.end() && *nextChanged == taken_) *nextChanged++ = placed_;
      incoming_.push_back(std::move(rows_[std::size_t(taken_)]));
      ++placed_;
      ++taken_;
    }
    takeIncoming();
  }
  announce(changed, old);
}

template <class Row, auto key>
void KeyedRowsModel<Row, key>::setRows(std::vector<Row> rows) {
  countedDiff();
  const int old = int(rows_.size());
  const int incoming = int(rows.size());
  // The rows at both ends that keep their keys stay where they are; only the rows between are matched by key.
  int head = 0;
  while (head < old && head < incoming && keyOf(rows_[std::size_t(head)]) == keyOf(rows[std::size_t(head)])) ++head;
  int tail = 0;
  while (tail < old - head && tail < incoming - head &&
         keyOf(rows_[std::size_t(old - 1 - tail)]) == keyOf(rows[std::size_t(incoming - 1 - tail)]))
    ++tail;
  const int oldEnd = old - tail;
  const int incomingEnd = incoming - tail;
  QSet<Key> wanted;
  for (int i = head; i < incomingEnd; ++i) wanted.insert(keyOf(rows[std::size_t(i)]));
  // The keys of the old rows between the ends not yet passed.
  QSet<Key> ahead;
  for (int i = head; i < oldEnd; ++i) ahead.insert(keyOf(rows_[std::size_t(i)]));

  incoming_ = std::move(rows);
  placed_ = 0;
  taken_ = 0;
  std::vector<int> changed;
  // Keeps the next `count` old rows, each as the new row of its key.
  const auto keep = [&](int count) {
    for (int i = 0; i < count; ++i, ++taken_, ++placed_)
      if (!(rows_[std::size_t(taken_)] == incoming_[std::size_t(placed_)])) changed.push_back(placed_);
  };
  // Removes old rows [taken_, taken_ + count) at the boundary, as one removal.
  const auto take = [&](int count) {
    beginRemoveRows({}, placed_, placed_ + count - 1);
    for (int i = taken_; i < taken_ + count; ++i) ahead.remove(keyOf(rows_[std::size_t(i)]));
    taken_ += count;
    endRemoveRows();
  };
  keep(head);
  while (placed_ < incomingEnd) {
    const Key next = keyOf(incoming_[std::size_t(placed_)]);
    // A row that left, or one that moved behind this one, goes out (a moved row comes back in at its new
    // place); the row is inserted before the first old row that stays in front of it.
    int leaving = 0;
    while (taken_ + leaving < oldEnd) {
      const Key here = keyOf(rows_[std::size_t(taken_ + leaving)]);
      if (here == next || (wanted.contains(here) && !ahead.contains(next))) break;
      ++leaving;
    }
    if (leaving > 0) take(leaving);
    if (taken_ < oldEnd && keyOf(rows_[std::size_t(taken_)]) == next) {
      ahead.remove(next);
      keep(1);
      continue;
    }
    // New rows up to the next one that is an old row here.
    int arriving = 1;
    while (placed_ + arriving < incomingEnd && !ahead.contains(keyOf(incoming_[std::size_t(placed_ + arriving)])))
      ++arriving;
    beginInsertRows({}, placed_, placed_ + arriving - 1);
    placed_ += arriving;
    endInsertRows();
  }
  if (taken_ < oldEnd) take(oldEnd - taken_);
  keep(tail);
  takeIncoming();
  announce(changed, old);
}

}  // namespace vellora
