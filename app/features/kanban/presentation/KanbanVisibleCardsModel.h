#pragma once

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <vector>

#include "core/ui/KeyedRowsModel.h"
#include "features/kanban/presentation/KanbanCardsModel.h"

namespace vellora {

// A card of a column that has a delegate: where it stands in the column and where its top is.
struct KanbanVisibleCard {
  std::int64_t id = 0;
  // The card's row in the column.
  int row = 0;
  KanbanCard card;
  // The card's top in the column's card area, in px.
  double top = 0;

  friend bool operator==(const KanbanVisibleCard&, const KanbanVisibleCard&) = default;
};

// The cards of one column that are built: those that overlap the part of the page that shows (`viewHeight` from
// `viewTop`, widened by `overscan` on both sides) and the pinned ones (the carried card and the one holding
// or about to take the keyboard focus), in column order. The column stays as tall as all of its cards: every
// card's height is the one its delegate reported (`setMeasuredHeight`) or, until it has one, the mean height of
// the measured cards of its kind (with or without a description; of the other kind while there are none), or
// `estimatedHeight` before any. A drop
// placeholder `gapHeight` high can hold the space above the card at `gapRow` open. A column of 10,000 cards so
// costs the delegates of a screenful, and a scroll only builds the cards that come into reach.
// Lengths are px in the card area, whose top is the first card's top. Roles: "todoId", "row", "card" and "cardY" (its
// top).
//
//   KanbanVisibleCardsModel { id: shown; cards: column.cards; spacing: 8; viewTop: page.contentY; viewHeight: 900 }
//   Repeater { model: shown; delegate: KanbanCard { required property real cardY; y: cardY } }
class KanbanVisibleCardsModel
    : public vellora::KeyedRowsModel<vellora::KanbanVisibleCard, &vellora::KanbanVisibleCard::id> {
  Q_OBJECT
  QML_ELEMENT
  // The column's cards, all of them.
  Q_PROPERTY(vellora::KanbanCardsModel* cards READ cards WRITE setCards NOTIFY cardsChanged)
  // The part of the card area that the page shows: from its top, this high. One value moves with a scroll, so
  // a scroll costs one update and never a stretch that spans the old and the new place.
  Q_PROPERTY(double viewTop READ viewTop WRITE setViewTop NOTIFY viewChanged)
  Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewChanged)
  // How far beyond the shown part cards are built already, so a scroll finds them made.
  Q_PROPERTY(double overscan READ overscan WRITE setOverscan NOTIFY viewChanged)
  // The space between two cards.
  Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY geometryChanged)
  // A card's height before any card was measured.
  Q_PROPERTY(double estimatedHeight READ estimatedHeight WRITE setEstimatedHeight NOTIFY geometryChanged)
  // The row above which the placeholder's space opens, -1 for none, and that space's height.
  Q_PROPERTY(int gapRow READ gapRow WRITE setGapRow NOTIFY geometryChanged)
  Q_PROPERTY(double gapHeight READ gapHeight WRITE setGapHeight NOTIFY geometryChanged)
  // Where the placeholder's space starts.
  Q_PROPERTY(double gapTop READ gapTop NOTIFY geometryChanged)
  // Task ids whose cards are built wherever they stand; 0, null or ids of other columns are ignored.
  Q_PROPERTY(QVariantList pinnedIds READ pinnedIds WRITE setPinnedIds NOTIFY pinnedIdsChanged)
  // The height of all the cards, the spaces between them and the placeholder's space; 0 without cards.
  Q_PROPERTY(double contentHeight READ contentHeight NOTIFY geometryChanged)

 public:
  explicit KanbanVisibleCardsModel(QObject* parent = nullptr);

  [[nodiscard]] KanbanCardsModel* cards() const { return cards_; }
  void setCards(KanbanCardsModel* cards);
  [[nodiscard]] double viewTop() const { return viewTop_; }
  void setViewTop(double top);
  [[nodiscard]] double viewHeight() const { return viewHeight_; }
  void setViewHeight(double height);
  [[nodiscard]] double overscan() const { return overscan_; }
  void setOverscan(double overscan);
  [[nodiscard]] double spacing() const { return spacing_; }
  void setSpacing(double spacing);
  [[nodiscard]] double estimatedHeight() const { return estimatedHeight_; }
  void setEstimatedHeight(double height);
  [[nodiscard]] int gapRow() const { return gapRow_; }
  void setGapRow(int row);
  [[nodiscard]] double gapHeight() const { return gapHeight_; }
  void setGapHeight(double height);
  [[nodiscard]] double gapTop() const;
  [[nodiscard]] QVariantList pinnedIds() const { return pinnedIds_; }
  void setPinnedIds(const QVariantList& ids);
  [[nodiscard]] double contentHeight() const;

  // The delegate of `todoId`, at `row`, is `height` high now.
  Q_INVOKABLE void setMeasuredHeight(qint64 todoId, int row, double height);
  // The row whose slot (the card and the space above it) holds `y`, or -1 above the first slot and below the last
  // card, all where the cards stand with no placeholder open: the target under a point does not depend on the
  // target before it.
  [[nodiscard]] Q_INVOKABLE int slotAt(double y) const;
  // The top of the card at `row`, with the placeholder's space above it counted.
  [[nodiscard]] Q_INVOKABLE double rowTop(int row) const;
  // The task id of the card at `row`, 0 outside the column.
  [[nodiscard]] Q_INVOKABLE qint64 todoIdAt(int row) const;

 signals:
  void cardsChanged();
  void viewChanged();
  void geometryChanged();
  void pinnedIdsChanged();

 private:
  // The column's cards or their heights changed: the heights are taken again before the next update.
  void remeasure();
  // Builds the list of cards in reach and hands it to the delegates; a call made while one runs (a delegate
  // made by it reports its height) runs again once it is over.
  void update();
  void takeHeights();
  [[nodiscard]] double heightOf(const KanbanCard& card) const;
  // The height of a card not measured yet, rounded to whole px so that small changes of the mean move nothing.
  [[nodiscard]] double estimateOf(bool described) const;
  // Where the placeholder's space pushes the card at `row` down to.
  [[nodiscard]] double shiftAt(int row) const;
  // The first row whose card ends below `y`: where the placeholder pushed it, or with `withGap` off where it stands
  // with none open.
  [[nodiscard]] int firstEndingBelow(double y, bool withGap = true) const;

  QPointer<KanbanCardsModel> cards_;
  double viewTop_ = 0;
  double viewHeight_ = 0;
  double overscan_ = 400;
  double spacing_ = 0;
  double estimatedHeight_ = 80;
  int gapRow_ = -1;
  double gapHeight_ = 0;
  QVariantList pinnedIds_;
  struct Measure {
    double height = 0;
    bool described = false;
  };
  // What the delegates reported, by task id.
  QHash<std::int64_t, Measure> measured_;
  struct Kind {
    double sum = 0;
    int count = 0;
  };
  // The measured cards without and with a description.
  Kind kinds_[2];
  // Each row's height and the tops without the placeholder's space (one more than the rows: the end).
  std::vector<double> heights_;
  std::vector<double> tops_;
  bool heightsStale_ = true;
  bool updating_ = false;
  bool again_ = false;
};

}  // namespace vellora
