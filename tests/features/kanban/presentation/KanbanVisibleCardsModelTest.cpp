#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "features/kanban/presentation/KanbanVisibleCardsModel.h"

namespace vellora {
namespace {

// `count` cards with ids 1..count; every third one has a description.
std::vector<KanbanCard> cardsOf(int count, int firstId = 1) {
  std::vector<KanbanCard> cards;
  for (int i = 0; i < count; ++i) {
    KanbanCard card;
    card.id = firstId + i;
    card.title = QStringLiteral("Card %1").arg(card.id);
    if (i % 3 == 2) card.description = QStringLiteral("Notes");
    cards.push_back(card);
  }
  return cards;
}

// A column of cards 80 px high before measuring, 8 px apart, under a page 720 px high that shows its top and
// builds 400 px beyond what shows.
class KanbanVisibleCardsModelTest : public ::testing::Test {
 protected:
  KanbanVisibleCardsModelTest() {
    shown.setSpacing(8);
    shown.setEstimatedHeight(80);
    shown.setOverscan(400);
    shown.setViewHeight(720);
    shown.setCards(&cards);
  }
  [[nodiscard]] std::vector<int> builtRows() const {
    std::vector<int> rows;
    for (const KanbanVisibleCard& card : shown.rows()) rows.push_back(card.row);
    return rows;
  }
  // The delegates report their heights, as made: every built card is `height` high.
  void measureBuilt(double height) {
    for (int pass = 0; pass < 8; ++pass) {
      const std::vector<KanbanVisibleCard> built = shown.rows();
      for (const KanbanVisibleCard& card : built) shown.setMeasuredHeight(card.id, card.row, height);
    }
  }

  KanbanCardsModel cards;
  KanbanVisibleCardsModel shown;
  QAbstractItemModelTester tester{&shown, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(KanbanVisibleCardsModelTest, AColumnOfThousandsBuildsOnlyTheCardsNearTheViewButIsAsTallAsAllOfThem) {
  cards.setCards(cardsOf(2000));
  // 0 to 1,120 px in reach: rows 0 to 12 start above 1,120 (12 x 88 = 1,056).
  EXPECT_EQ(builtRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_DOUBLE_EQ(shown.contentHeight(), 2000 * 88.0 - 8);

  struct Case {
    const char* name;
    double viewTop;
    int first;
    int last;
  };
  const Case cases[] = {
      // Reach 99,600 to 101,120: row 1131 ends at 99,608, row 1149 starts at 101,112.
      {"far down", 100000, 1131, 1149},
      // Reach 175,000 to the end.
      {"at the end", 175400, 1988, 1999},
      {"back at the top", 0, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.setViewTop(c.viewTop);
    const std::vector<int> rows = builtRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), c.first);
    EXPECT_EQ(rows.back(), c.last);
    EXPECT_EQ(int(rows.size()), c.last - c.first + 1);
    for (const KanbanVisibleCard& card : shown.rows()) EXPECT_DOUBLE_EQ(card.top, card.row * 88.0);
  }
}

TEST_F(KanbanVisibleCardsModelTest, MeasuredHeightsMoveOnlyTheCardsBelowAndSetTheEstimateOfTheirKind) {
  cards.setCards(cardsOf(100));
  QSignalSpy geometry(&shown, &KanbanVisibleCardsModel::geometryChanged);
  // The first card without a description measures 60: every card not measured takes 60, until one with a
  // description (every third) is measured, which all of that kind take.
  shown.setMeasuredHeight(1, 0, 60);
  EXPECT_DOUBLE_EQ(shown.rowTop(1), 68);
  EXPECT_DOUBLE_EQ(shown.rowTop(3), 3 * 68);
  shown.setMeasuredHeight(3, 2, 100);
  EXPECT_DOUBLE_EQ(shown.rowTop(3), 68 + 68 + 108);
  EXPECT_DOUBLE_EQ(shown.rowTop(6), 2 * (68 + 68 + 108));
  EXPECT_EQ(geometry.count(), 2);
  // One card grows by 30 and the next shrinks by 30, which leaves the mean: only the rows between move.
  const double fifth = shown.rowTop(4);
  const double sixth = shown.rowTop(5);
  shown.setMeasuredHeight(2, 1, 60);
  shown.setMeasuredHeight(4, 3, 90);
  shown.setMeasuredHeight(5, 4, 30);
  EXPECT_DOUBLE_EQ(shown.rowTop(3), 68 + 68 + 108);
  EXPECT_DOUBLE_EQ(shown.rowTop(4), fifth + 30);
  EXPECT_DOUBLE_EQ(shown.rowTop(5), sixth);
  EXPECT_DOUBLE_EQ(shown.contentHeight(), shown.rowTop(99) + 60);
  // The same height again changes nothing.
  geometry.clear();
  shown.setMeasuredHeight(4, 3, 90);
  EXPECT_EQ(geometry.count(), 0);
  // A first report taken before the card was laid out is corrected by the next one, estimates included.
  const double end = shown.contentHeight();
  shown.setMeasuredHeight(7, 6, 6);
  EXPECT_LT(shown.contentHeight(), end - 54);
  shown.setMeasuredHeight(7, 6, 60);
  EXPECT_DOUBLE_EQ(shown.contentHeight(), end);
  // A report for a row that holds another task is left out.
  shown.setMeasuredHeight(8, 0, 500);
  EXPECT_DOUBLE_EQ(shown.contentHeight(), end);
  // Smaller cards bring more of them into reach.
  const std::size_t built = shown.rows().size();
  measureBuilt(40);
  EXPECT_GT(shown.rows().size(), built);
  for (const KanbanVisibleCard& card : shown.rows()) EXPECT_DOUBLE_EQ(card.top, shown.rowTop(card.row));
}

TEST_F(KanbanVisibleCardsModelTest, ThePinnedCardsAreBuiltWhereverTheyStand) {
  cards.setCards(cardsOf(2000));
  shown.setPinnedIds({0, QVariant(), qint64(1500), qint64(99999)});
  const std::vector<int> rows = builtRows();
  EXPECT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows.back(), 1499) << "after the cards in reach, in column order";
  EXPECT_DOUBLE_EQ(shown.rows().back().top, 1499 * 88.0);
  // Unpinned, it goes; the cards in reach stay as they were.
  shown.setPinnedIds({});
  EXPECT_EQ(builtRows().size(), 13u);
}

TEST_F(KanbanVisibleCardsModelTest, TheSlotUnderAPointIsTheCardAndTheSpaceAboveItWhereverThePlaceholderIs) {
  cards.setCards(cardsOf(3));
  // Cards at 0, 88 and 176, each 80 high; the column ends at 256.
  struct Case {
    const char* name;
    int gapRow;
    double y;
    int slot;
  };
  const Case cases[] = {
      {"above the first card's space", -1, -9, -1},
      {"in the space above the first card", -1, -8, 0},
      {"on the first card", -1, 40, 0},
      {"in the space above the second card", -1, 82, 1},
      {"on the last card", -1, 255, 2},
      {"below the last card", -1, 256, -1},
      // A 50 px placeholder open above the second or the last card moves the cards below it, not the slots: the
      // target under a point is the same wherever the pointer came from.
      {"on the placeholder", 1, 100, 1},
      {"on the second card's place, the placeholder above it", 1, 160, 1},
      {"on the last card's place, the placeholder above the second", 1, 200, 2},
      {"on the last card's place, the placeholder above it", 2, 240, 2},
      {"just below the last card's place, the placeholder above it", 2, 260, -1},
      {"below the pushed last card", 2, 314, -1},
  };
  shown.setGapHeight(50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.setGapRow(c.gapRow);
    EXPECT_EQ(shown.slotAt(c.y), c.slot);
  }
  shown.setGapRow(1);
  EXPECT_DOUBLE_EQ(shown.gapTop(), 88);
  EXPECT_DOUBLE_EQ(shown.rowTop(1), 146);
  EXPECT_DOUBLE_EQ(shown.contentHeight(), 256 + 58);
  EXPECT_EQ(shown.rows()[1].top, 146) << "the built cards below move down";
}

TEST_F(KanbanVisibleCardsModelTest, AChangedColumnKeepsTheDelegatesOfTheCardsThatStayInReach) {
  cards.setCards(cardsOf(2000));
  QSignalSpy removed(&shown, &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(&shown, &QAbstractItemModel::rowsInserted);
  // A new card at the top pushes the last card in reach out of it.
  std::vector<KanbanCard> next = cardsOf(1, 5000);
  for (const KanbanCard& card : cardsOf(2000)) next.push_back(card);
  cards.setCards(next);
  EXPECT_EQ(shown.rows().front().id, 5000);
  EXPECT_EQ(shown.rows()[1].row, 1);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(shown.rows().size(), 13u);
  // A scroll of one card's length builds one card and lets one go.
  shown.setViewTop(88 * 20);
  inserted.clear();
  removed.clear();
  shown.setViewTop(88 * 21);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(builtRows().front(), 16);
  EXPECT_EQ(builtRows().back(), 33);
}

}  // namespace
}  // namespace vellora
