#include "features/kanban/presentation/KanbanVisibleCardsModel.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vellora {

namespace {
constexpr int kMaxPasses = 16;
}  // namespace

KanbanVisibleCardsModel::KanbanVisibleCardsModel(QObject* parent)
    : KeyedRowsModel({{"todoId", [](const KanbanVisibleCard& shown) { return QVariant(qint64(shown.id)); }},
                      {"row", [](const KanbanVisibleCard& shown) { return QVariant(shown.row); }},
                      {"card", [](const KanbanVisibleCard& shown) { return QVariant::fromValue(shown.card); }},
                      {"cardY", [](const KanbanVisibleCard& shown) { return QVariant(shown.top); }}},
                     parent) {}

void KanbanVisibleCardsModel::setCards(KanbanCardsModel* cards) {
  if (cards == cards_) return;
  if (cards_) disconnect(cards_, nullptr, this, nullptr);
  cards_ = cards;
  if (cards_) {
    connect(cards_, &KanbanCardsModel::cardsChanged, this, &KanbanVisibleCardsModel::remeasure);
    // A card replaced where it stands (an agent's rename): the built copies follow it; only a card whose height
    // is still estimated (from whether it has a description) may move the cards below it.
    connect(cards_, &KanbanCardsModel::cardReplaced, this, [this](qint64 id) {
      if (!measured_.contains(id)) return remeasure();
      update();
    });
  }
  emit cardsChanged();
  remeasure();
}

void KanbanVisibleCardsModel::setViewTop(double top) {
  if (top == viewTop_) return;
  viewTop_ = top;
  emit viewChanged();
  update();
}

void KanbanVisibleCardsModel::setViewHeight(double height) {
  if (height == viewHeight_) return;
  viewHeight_ = height;
  emit viewChanged();
  update();
}

void KanbanVisibleCardsModel::setOverscan(double overscan) {
  if (overscan == overscan_) return;
  overscan_ = overscan;
  emit viewChanged();
  update();
}

void KanbanVisibleCardsModel::setSpacing(double spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  remeasure();
}

void KanbanVisibleCardsModel::setEstimatedHeight(double height) {
  if (height == estimatedHeight_) return;
  estimatedHeight_ = height;
  remeasure();
}

void KanbanVisibleCardsModel::setGapRow(int row) {
  if (row == gapRow_) return;
  gapRow_ = row;
  emit geometryChanged();
  update();
}

void KanbanVisibleCardsModel::setGapHeight(double height) {
  if (height == gapHeight_) return;
  gapHeight_ = height;
  emit geometryChanged();
  update();
}

void KanbanVisibleCardsModel::setPinnedIds(const QVariantList& ids) {
  if (ids == pinnedIds_) return;
  pinnedIds_ = ids;
  emit pinnedIdsChanged();
  update();
}

void KanbanVisibleCardsModel::setMeasuredHeight(qint64 todoId, int row, double height) {
  if (height <= 0 || !cards_) return;
  const std::vector<KanbanCard>& cards = cards_->rows();
  if (row < 0 || row >= int(cards.size()) || cards[std::size_t(row)].id != todoId) return;
  const bool described = !cards[std::size_t(row)].description.isEmpty();
  auto it = measured_.find(todoId);
  if (it != measured_.end() && it->height == height && it->described == described) return;
  const double plainBefore = estimateOf(false);
  const double describedBefore = estimateOf(true);
  if (it != measured_.end()) {
    kinds_[it->described].sum -= it->height;
    --kinds_[it->described].count;
  }
  measured_.insert(todoId, {height, described});
  kinds_[described].sum += height;
  ++kinds_[described].count;
  // A new estimate moves every card not measured yet.
  if (heightsStale_ || row >= int(heights_.size()) || estimateOf(false) != plainBefore ||
      estimateOf(true) != describedBefore)
    return remeasure();
  // Only the rows below move.
  heights_[std::size_t(row)] = height;
  for (std::size_t i = std::size_t(row); i < heights_.size(); ++i) tops_[i + 1] = tops_[i] + heights_[i] + spacing_;
  emit geometryChanged();
  update();
}

void KanbanVisibleCardsModel::remeasure() {
  heightsStale_ = true;
  update();
}

double KanbanVisibleCardsModel::estimateOf(bool described) const {
  const Kind& kind = kinds_[described];
  if (kind.count > 0) return std::round(kind.sum / kind.count);
  const Kind& other = kinds_[!described];
  if (other.count > 0) return std::round(other.sum / other.count);
  return estimatedHeight_;
}

double KanbanVisibleCardsModel::heightOf(const KanbanCard& card) const {
  if (auto it = measured_.constFind(card.id); it != measured_.constEnd()) return it->height;
  return estimateOf(!card.description.isEmpty());
}

void KanbanVisibleCardsModel::takeHeights() {
  heightsStale_ = false;
  const std::size_t count = cards_ ? cards_->rows().size() : 0;
  heights_.resize(count);
  tops_.resize(count + 1);
  double top = 0;
  for (std::size_t i = 0; i < count; ++i) {
    tops_[i] = top;
    heights_[i] = heightOf(cards_->rows()[i]);
    top += heights_[i] + spacing_;
  }
  tops_[count] = top;
}

double KanbanVisibleCardsModel::shiftAt(int row) const {
  return gapRow_ >= 0 && gapRow_ < int(heights_.size()) && row >= gapRow_ ? gapHeight_ + spacing_ : 0;
}

double KanbanVisibleCardsModel::contentHeight() const {
  if (heights_.empty()) return 0;
  const int last = int(heights_.size()) - 1;
  return rowTop(last) + heights_.back();
}

double KanbanVisibleCardsModel::gapTop() const {
  if (gapRow_ < 0 || gapRow_ >= int(heights_.size())) return 0;
  return tops_[std::size_t(gapRow_)];
}

double KanbanVisibleCardsModel::rowTop(int row) const {
  if (row < 0 || row >= int(heights_.size())) return 0;
  return tops_[std::size_t(row)] + shiftAt(row);
}

qint64 KanbanVisibleCardsModel::todoIdAt(int row) const {
  if (!cards_ || row < 0 || row >= int(cards_->rows().size())) return 0;
  return qint64(cards_->rows()[std::size_t(row)].id);
}

int KanbanVisibleCardsModel::firstEndingBelow(double y, bool withGap) const {
  // The bottoms grow with the row, the placeholder's space included or not.
  int low = 0;
  int high = int(heights_.size());
  while (low < high) {
    const int middle = (low + high) / 2;
    const double top = withGap ? rowTop(middle) : tops_[std::size_t(middle)];
    if (top + heights_[std::size_t(middle)] > y)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

int KanbanVisibleCardsModel::slotAt(double y) const {
  if (heights_.empty()) return -1;
  // Where the cards stand with no placeholder open: the placeholder that a slot opens moves the cards, and a
  // test against the moved cards would make the target depend on where the pointer came from.
  if (y < -spacing_ || y >= tops_.back() - spacing_) return -1;
  // Each slot ends where its card does, and the next one starts there: only the ends need testing.
  return std::min(firstEndingBelow(y, false), int(heights_.size()) - 1);
}

void KanbanVisibleCardsModel::update() {
  if (updating_) {
    again_ = true;
    return;
  }
  updating_ = true;
  // Delegates made by a pass report their heights, which may bring more cards into reach; that settles within
  // a few passes, and a layout that would not settle is left to the next change.
  for (int pass = 0; pass == 0 || (again_ && pass < kMaxPasses); ++pass) {
    again_ = false;
    const double before = contentHeight();
    const double gapBefore = gapTop();
    if (heightsStale_) takeHeights();
    const int count = int(heights_.size());
    std::set<int> rows;
    const double from = viewTop_ - overscan_;
    const double to = viewTop_ + viewHeight_ + overscan_;
    for (int row = firstEndingBelow(from); row < count && rowTop(row) < to; ++row) rows.insert(row);
    for (const QVariant& pinned : pinnedIds_) {
      const qint64 id = pinned.toLongLong();
      if (id == 0 || !cards_) continue;
      if (const int row = cards_->rowOf(id); row >= 0 && row < count) rows.insert(row);
    }
    std::vector<KanbanVisibleCard> shown;
    shown.reserve(rows.size());
    for (const int row : rows) {
      const KanbanCard& card = cards_->rows()[std::size_t(row)];
      shown.push_back({card.id, row, card, rowTop(row)});
    }
    setRows(std::move(shown));
    if (contentHeight() != before || gapTop() != gapBefore) emit geometryChanged();
  }
  updating_ = false;
}

}  // namespace vellora
