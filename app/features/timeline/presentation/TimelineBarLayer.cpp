#include "features/timeline/presentation/TimelineBarLayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "features/timeline/presentation/TimelineScale.h"

namespace vellora {

namespace {

constexpr QRgb kUrgent = 0xFFF44336;
// Narrower bars are all in the border's colour; wider ones have their lighter fill inside the border.
constexpr int kFilledFrom = 3;

// `color` at `permille` thousandths laid over `surface`, opaque, rounded per channel.
QRgb over(QRgb surface, QRgb color, int permille) {
  const auto mix = [permille](int s, int c) { return (s * (1000 - permille) + c * permille + 500) / 1000; };
  return qRgb(mix(qRed(surface), qRed(color)), mix(qGreen(surface), qGreen(color)), mix(qBlue(surface), qBlue(color)));
}

// The pixel columns [left, right) a bar's rectangle covers.
struct Columns {
  int left = 0;
  int right = 0;
};
Columns columnsOf(const TimelineThinBar& bar, double startMs, double perMs) {
  const double x = (bar.startMs - startMs) * perMs;
  const double width = std::max(TimelineThinBars::kMinWidth, (bar.endMs - bar.startMs) * perMs);
  return {int(std::lround(x)), int(std::lround(x + width))};
}

}  // namespace

TimelineBarLayer::TimelineBarLayer(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void TimelineBarLayer::setBars(TimelineThinBars* bars) {
  if (bars == bars_) return;
  disconnect(placementConnection_);
  disconnect(barsConnection_);
  bars_ = bars;
  if (bars_) {
    // The page places the bars anew also for changes that move none (the viewport's height, the mobile form): a
    // repaint of thousands of bars is asked for only when they would land elsewhere.
    placementConnection_ = connect(bars_, &TimelineThinBars::placementChanged, this, &TimelineBarLayer::follow);
    barsConnection_ = connect(bars_, &TimelineThinBars::barsChanged, this, [this] {
      repaint();
      emit barCountChanged();
    });
  }
  emit barsChanged();
  emit barCountChanged();
  repaint();
}

void TimelineBarLayer::follow() {
  if (bars_ && painted_ != bars_->placement()) repaint();
}

void TimelineBarLayer::repaint() {
  painted_ = bars_ ? std::optional(bars_->placement()) : std::nullopt;
  ++repaintCount_;
  fitRows();
  update();
}

void TimelineBarLayer::setViewportHeight(double height) {
  if (height == viewportHeight_) return;
  viewportHeight_ = height;
  emit viewportHeightChanged();
  repaint();
}

void TimelineBarLayer::fitRows() {
  double top = viewportHeight_;
  double bottom = 0;
  if (bars_) {
    const double scrollY = bars_->placement().scrollY;
    for (const TimelineThinBars::Row& row : bars_->rows()) {
      const double rowTop = row.y - scrollY;
      if (rowTop + TimelineThinBars::kBarHeight <= 0 || rowTop >= viewportHeight_) continue;
      top = std::min(top, std::max(0.0, std::floor(rowTop)));
      bottom = std::max(bottom, std::min(viewportHeight_, std::ceil(rowTop + TimelineThinBars::kBarHeight)));
    }
  }
  if (bottom <= top) top = bottom = 0;
  setY(top);
  setHeight(bottom - top);
}

void TimelineBarLayer::setSurfaceColor(const QColor& color) {
  if (color == surfaceColor_) return;
  surfaceColor_ = color;
  colors_.clear();
  emit surfaceColorChanged();
  repaint();
}

int TimelineBarLayer::barCount() const { return bars_ ? int(bars_->bars().size()) : 0; }

void TimelineBarLayer::setHolding(bool holding) {
  if (holding == holding_) return;
  holding_ = holding;
  emit holdingChanged();
}

qint64 TimelineBarLayer::taskAt(double x, double y) const { return bars_ ? bars_->taskAt(x, y + this->y()) : 0; }

QRectF TimelineBarLayer::barRect(qint64 taskId) const {
  return bars_ ? bars_->viewportRectOf(taskId).translated(0, -y()) : QRectF();
}

bool TimelineBarLayer::contains(const QPointF& point) const { return holding_ || taskAt(point.x(), point.y()) != 0; }

TimelineBarLayer::Colors TimelineBarLayer::colorsOf(QRgb color, bool urgent, bool done, QRgb surface) {
  const QRgb base = done ? over(surface, color, 500) : color;
  const QRgb border = urgent ? (done ? over(surface, kUrgent, 500) : kUrgent) : over(surface, base, 600);
  return {.border = border, .fill = over(surface, base, 240)};
}

const TimelineBarLayer::Colors& TimelineBarLayer::cachedColors(const TimelineThinBar& bar) {
  // A project has a handful of statuses: a short list beats a hash.
  for (const CachedColors& entry : colors_)
    if (entry.color == bar.color && entry.urgent == bar.urgent && entry.done == bar.done) return entry.colors;
  colors_.push_back({bar.color, bar.urgent, bar.done, colorsOf(bar.color, bar.urgent, bar.done, surfaceColor_.rgb())});
  return colors_.back().colors;
}

void TimelineBarLayer::paint(QPainter* painter) {
  paintedCount_ = 0;
  if (!bars_) return;
  const TimelineThinBars::Placement& placement = bars_->placement();
  const double perMs = placement.pixelsPerDay / double(TimelineScale::kDayMs);
  const double shownWidth = width();
  const double shownHeight = height();
  const std::vector<TimelineThinBar>& bars = bars_->bars();
  constexpr int kHeight = int(TimelineThinBars::kBarHeight);
  // Fills come one after the other; one that continues the last to the right in its colour and rows joins it (at a
  // wide zoom a row is mostly slivers of one column each, of one status colour).
  QRect run;
  QRgb runColor = 0;
  const auto flush = [&] {
    if (!run.isEmpty()) painter->fillRect(run, QColor(runColor));
    run = {};
  };
  const auto fill = [&](const QRect& rect, QRgb color) {
    if (rect.isEmpty()) return;
    if (!run.isEmpty() && color == runColor && rect.top() == run.top() && rect.height() == run.height() &&
        rect.left() == run.right() + 1) {
      run.setRight(rect.right());
      return;
    }
    flush();
    run = rect;
    runColor = color;
  };
  for (const TimelineThinBars::Row& row : bars_->rows()) {
    const double top = row.y - placement.scrollY - y();
    if (top + kHeight <= 0 || top >= shownHeight) continue;
    const int y = int(std::lround(top));
    const auto [first, last] = bars_->within(row, 0, shownWidth);
    for (std::size_t i = first; i < last; ++i) {
      const TimelineThinBar& bar = bars[i];
      const Columns columns = columnsOf(bar, placement.startMs, perMs);
      if (columns.right <= 0 || columns.left >= shownWidth) continue;
      // The next bar of the row is drawn over this one from its left edge on: when it reaches at least as far
      // right, only the columns before it show.
      int shown = columns.right;
      if (row.ordered && i + 1 < row.last) {
        const Columns next = columnsOf(bars[i + 1], placement.startMs, perMs);
        if (next.right >= columns.right) shown = std::clamp(next.left, columns.left, columns.right);
      }
      if (shown <= columns.left) continue;
      const Colors& colors = cachedColors(bar);
      const QRect visible(columns.left, y, shown - columns.left, kHeight);
      fill(visible, colors.border);
      if (columns.right - columns.left >= kFilledFrom) {
        const QRect inner(columns.left + 1, y + 1, columns.right - columns.left - 2, kHeight - 2);
        fill(inner.intersected(visible), colors.fill);
      }
      ++paintedCount_;
    }
  }
  flush();
}

}  // namespace vellora
