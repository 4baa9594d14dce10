/*
 * Tests a row model built from a plain struct, a key member and one getter per role. setRows()
 * compares the old list with the new one, while insertAt(), replace(), remove() and patch() apply
 * changes that the caller already knows. Signal spies show how many rows each way touches, and
 * listDiffs() shows whether a comparison was made. The spies are set up after the list is first
 * filled, so they leave out the signals of that filling; listDiffs() does count it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/ui/KeyedRowsModel.h"

namespace vellora::test {
namespace {

struct Letter {
  char16_t id;
  QString name;
  // Compares id and name together. A row with the same id and a new name is therefore unequal,
  // which is what lets the tests tell an update from a row left alone.
  friend bool operator==(const Letter&, const Letter&) = default;
};

// The member pointer names the key, by which rows are matched between lists. The order of the
// getters matters: "name" comes second, so the tests read it as Qt::UserRole + 1.
class Letters : public KeyedRowsModel<Letter, &Letter::id> {
 public:
  Letters()
      : KeyedRowsModel({{"id", [](const Letter& row) { return QVariant(int(row.id)); }},
                        {"name", [](const Letter& row) { return QVariant(row.name); }}}) {}
};

std::vector<Letter> rowsOf(const QString& ids) {
  std::vector<Letter> rows;
  for (const QChar id : ids) rows.push_back({id.unicode(), QString(id)});
  return rows;
}

// The number of rows that the signals of `spy` (rowsInserted or rowsRemoved) name.
int rowsIn(const QSignalSpy& spy) {
  int rows = 0;
  // First and last row are both included, hence the + 1: a signal for rows 3 to 3 names one row.
  for (const QList<QVariant>& signal : spy) rows += signal.at(2).toInt() - signal.at(1).toInt() + 1;
  return rows;
}

// The ids as the model answers them, row by row (not its stored list).
QString idsIn(const Letters& model) {
  QString ids;
  // Goes through get() and so through the "id" getter, which returns an int that has to be turned
  // back into a letter.
  for (int row = 0; row < model.rowCount(); ++row) ids += QChar(char16_t(model.get(row).value("id").toInt()));
  return ids;
}

TEST(KeyedRowsModelTest, PatchesInsteadOfResetting) {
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
      {"abcdefgh", "xyadgz", 3, 5},
      // The ends that keep their rows stay; only the rows between are matched.
      {"abcdef", "abxdcf", 2, 2},
      {"abc", "abxc", 1, 0},
  };
  // Two cases traced: from "abcdefgh" to "xyadgz" the rows a, d and g stay, so b, c, e, f and h
  // leave (5) and x, y and z come in (3). From "abcdef" to "abxdcf" the ends "ab" and "f" stay;
  // between them "cde" becomes "xdc", where only one of c and d can keep its place, so two leave
  // and two come in.
  for (const auto& c : cases) {
    Letters model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf(c.from));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setRows(rowsOf(c.to));
    EXPECT_EQ(idsIn(model), QString::fromLatin1(c.to)) << c.from << " -> " << c.to;
    // Checks the stored list itself, names included, where the line above checks only the ids that
    // the model answers.
    EXPECT_EQ(model.rows(), rowsOf(c.to)) << c.from << " -> " << c.to;
    EXPECT_EQ(rowsIn(inserted), c.inserted) << c.from << " -> " << c.to;
    EXPECT_EQ(rowsIn(removed), c.removed) << c.from << " -> " << c.to;
    EXPECT_EQ(reset.count(), 0);
  }
}

TEST(KeyedRowsModelTest, AChangedRowIsUpdatedInPlace) {
  Letters model;
  model.setRows(rowsOf("ab"));
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy count(&model, &Letters::countChanged);
  std::vector<Letter> rows = rowsOf("ab");
  rows[1].name = "renamed";
  model.setRows(rows);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
  EXPECT_EQ(model.data(model.index(1), Qt::UserRole + 1), "renamed");
  EXPECT_EQ(count.count(), 0);
  EXPECT_EQ(model.get(1).value("name"), "renamed");
  EXPECT_TRUE(model.get(2).isEmpty());
  // Both setRows() calls count as a comparison, the first filling too.
  EXPECT_EQ(model.listDiffs(), 2u);
}

// One known change is one signal on its row, without comparing the list.
TEST(KeyedRowsModelTest, SingleRowOperationsTouchOnlyTheirRow) {
  Letters model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The key "a" stands in the list twice on purpose: replace() and remove() must reach both rows.
  model.setRows(rowsOf("abca"));
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy count(&model, &Letters::countChanged);

  model.insertAt(0, {u'x', "x"});
  EXPECT_EQ(idsIn(model), "xabca");
  EXPECT_TRUE(model.replace({u'a', "A"})) << "every row of the key";
  // The list is "xabca" by now, so the two signals are for rows 1 and 4.
  EXPECT_EQ(changed.count(), 2);
  EXPECT_TRUE(model.replace({u'a', "A"}));
  EXPECT_EQ(changed.count(), 2) << "an equal row changes nothing";
  // The result tells whether the key was found, not whether something changed: the equal row above
  // gives true, an unknown key gives false.
  EXPECT_FALSE(model.replace({u'z', "z"}));
  EXPECT_TRUE(model.remove(u'a'));
  EXPECT_FALSE(model.remove(u'q'));
  EXPECT_EQ(idsIn(model), "xbc");
  EXPECT_EQ(rowsIn(inserted), 1);
  EXPECT_EQ(rowsIn(removed), 2);
  // One for insertAt() and one for remove(), although that took out two rows. Replacing rows and
  // removing an unknown key leave the count alone.
  EXPECT_EQ(count.count(), 2);
  // The one comparison is the setRows() that filled the list; the single-row operations add none.
  EXPECT_EQ(model.listDiffs(), 1u);
}

// Changes known by key are followed in one pass: leaving rows go in runs of neighbours, replaced rows are
// announced where they end, and the new rows come first in one insertion.
TEST(KeyedRowsModelTest, APatchByKeyIsOnePass) {
  const struct {
    const char* name;
    const char* from;
    const char* leaving;
    const char* renamed;  // these rows get an upper-case name
    const char* front;
    const char* ids;
    int insertions;
    int removals;
    std::vector<int> changedRows;
  } cases[] = {
      {"nothing", "abc", "", "", "", "abc", 0, 0, {}},
      {"renamed only", "abc", "", "bz", "", "abc", 0, 0, {1}},
      {"front only", "abc", "", "", "xy", "xyabc", 1, 0, {}},
      {"neighbours leave in one removal", "abcde", "bcd", "", "", "ae", 0, 1, {}},
      {"apart, one removal each", "abcde", "bd", "", "", "ace", 0, 2, {}},
      {"all of it", "abcde", "", "ae", "xy", "xyabcde", 1, 0, {2, 6}},
      {"everything leaves", "abc", "abc", "", "x", "x", 1, 1, {}},
      {"every kind", "abcdef", "ace", "bf", "xy", "xybdf", 1, 3, {2, 4}},
      {"every copy of a key", "abab", "a", "b", "", "bb", 0, 2, {0, 1}},
      {"many runs: every row moved once", "abcdefghijk", "acegik", "dh", "xy", "xybdfhj", 1, 6, {3, 5}},
  };
  // The case "every kind" traced: a, c and e leave "abcdef" as three separate runs, "xy" goes in
  // front in one insertion, and the list ends as "xybdf" with the renamed b at row 2 and f at row
  // 4. In "renamed only" the key z is not in the list and is passed over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Letters model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf(c.from));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QString leaving = QString::fromLatin1(c.leaving);
    const QString renamed = QString::fromLatin1(c.renamed);
    std::vector<Letter> replacements;
    for (const QChar id : renamed) replacements.push_back({id.unicode(), QString(id.toUpper())});
    // The first function says by key whether a row leaves, the second returns the row to put in
    // its place or null to keep it as it is, and the last argument holds the new rows for the
    // front.
    model.patch([&](char16_t id) { return leaving.contains(QChar(id)); },
                [&](char16_t id) -> const Letter* {
                  // The pointer returned leads into `replacements`, which must stay unchanged
                  // until patch() has returned.
                  for (const Letter& row : replacements)
                    if (row.id == id) return &row;
                  return nullptr;
                },
                rowsOf(c.front));
    EXPECT_EQ(idsIn(model), QString::fromLatin1(c.ids));
    EXPECT_EQ(inserted.count(), c.insertions);
    EXPECT_EQ(removed.count(), c.removals);
    std::vector<int> changedRows;
    // The spy stores plain indexes, which do not follow later moves. A change sent before the
    // front rows went in would show b of "every kind" at row 0, not 2.
    for (const QList<QVariant>& signal : changed) changedRows.push_back(signal.at(0).value<QModelIndex>().row());
    EXPECT_EQ(changedRows, c.changedRows);
    for (const int row : changedRows) EXPECT_TRUE(model.get(row).value("name").toString().at(0).isUpper()) << row;
    // The one counted is the setRows() that filled the list before the patch.
    EXPECT_EQ(model.listDiffs(), 1u) << "no list was compared";
  }
}

}  // namespace
}  // namespace vellora::test
