/*
 * Gives a list model one list after another and checks that the change arrives as row insertions,
 * removals and updates, not as a reset. Lists are written as strings with one letter per row:
 * rowsOf() builds the rows, setRows() hands them to the model, and idsIn() reads the ids back as a
 * string to compare. The spies are made after the first setRows(), so they record only what the
 * second one sends.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/ui/KeyedListModel.h"

namespace vellora::test {
namespace {

// The id is the letter's UTF-16 number and the name is the letter itself: "a" gives id 97 and name
// "a". idsIn() turns the number back into the letter.
QList<QVariantMap> rowsOf(const QString& ids) {
  QList<QVariantMap> rows;
  for (const QChar id : ids) rows.append({{"id", id.unicode()}, {"name", QString(id)}});
  return rows;
}

// The number of rows that the signals of `spy` (rowsInserted or rowsRemoved) name.
int rowsIn(const QSignalSpy& spy) {
  int rows = 0;
  // Arguments 1 and 2 are the first and last row, both included, hence the + 1: a signal for rows
  // 0 to 2 names three rows.
  for (const QList<QVariant>& signal : spy) rows += signal.at(2).toInt() - signal.at(1).toInt() + 1;
  return rows;
}

QString idsIn(const KeyedListModel& model) {
  QString ids;
  for (const QVariantMap& row : model.rows()) ids += QChar(char16_t(row.value("id").toInt()));
  return ids;
}

TEST(KeyedListModelTest, PatchesInsteadOfResetting) {
  const struct {
    const char* from;
    const char* to;
    int inserted;
    int removed;
  } cases[] = {
      {"", "abc", 3, 0},
      {"abc", "", 0, 3},
      {"abcd", "bd", 0, 2},
      {"bd", "abcd", 2, 0},
      {"abc", "abc", 0, 0},
      {"abc", "xbz", 2, 2},
      // A moved row goes out and comes back in at its new place.
      {"abc", "cab", 2, 2},
      {"abcde", "edcba", 4, 4},
  };
  for (const auto& c : cases) {
    KeyedListModel model({"id", "name"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf(c.from));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setRows(rowsOf(c.to));
    EXPECT_EQ(idsIn(model), QString::fromLatin1(c.to)) << c.from << " -> " << c.to;
    // Rows are counted, not signals, so it does not matter how neighbours are grouped. Reversing
    // "abcde" can keep just one row in place, so four go out and come back.
    EXPECT_EQ(rowsIn(inserted), c.inserted) << c.from << " -> " << c.to;
    EXPECT_EQ(rowsIn(removed), c.removed) << c.from << " -> " << c.to;
    EXPECT_EQ(reset.count(), 0);
  }
}

TEST(KeyedListModelTest, AChangedRowIsUpdatedInPlace) {
  KeyedListModel model({"id", "name"});
  model.setRows(rowsOf("ab"));
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy count(&model, &KeyedListModel::countChanged);
  QList<QVariantMap> rows = rowsOf("ab");
  rows[1]["name"] = "renamed";
  model.setRows(rows);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
  EXPECT_EQ(model.data(model.index(1), Qt::UserRole + 1), "renamed");
  // Two rows before and two after, so the count must stay silent.
  EXPECT_EQ(count.count(), 0);
  EXPECT_EQ(model.get(1).value("name"), "renamed");
  EXPECT_TRUE(model.get(2).isEmpty());
}

}  // namespace
}  // namespace vellora::test
