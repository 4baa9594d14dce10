#include "features/timeline/presentation/TimelineBarLayer.h"

#include <QPainter>
#include <algorithm>

#include "features/timeline/presentation/TimelineScale.h"
#include "features/timeline/presentation/TimelineScreenModel.h"

namespace vellora {

namespace {

constexpr double kBarHeight = 28;
constexpr double kMinWidth = 6;
// Narrower bars are all in the border's colour; wider ones have their lighter fill inside the border.
constexpr double kFilledFrom = 3;
const QColor kUrgent(0xF4, 0x43, 0x36);

// `color` at `strength` laid over `surface`, opaque.
QColor over(const QColor& surface, const QColor& color, double strength) {
  const auto mix = [strength](double a, double b) { return a + (b - a) * strength; };
  return QColor::fromRgbF(float(mix(surface.redF(), color.redF())), float(mix(surface.greenF(), color.greenF())),
                          float(mix(surface.blueF(), color.blueF())));
}

}  // namespace

TimelineBarLayer::TimelineBarLayer(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void TimelineBarLayer::setPage(TimelineScreenModel* page) {
  if (page == page_) return;
  disconnect(scaleConnection_);
  disconnect(barsConnection_);
  disconnect(scrollConnection_);
  page_ = page;
  if (page_) {
    // The page announces its scale and viewport also for changes that move no bar (the viewport's height, the
    // mobile form): a repaint of thousands of bars is asked for only when they would land elsewhere.
    scaleConnection_ = connect(page_, &TimelineScreenModel::scaleChanged, this, &TimelineBarLayer::follow);
    scrollConnection_ = connect(page_, &TimelineScreenModel::viewportChanged, this, &TimelineBarLayer::follow);
    barsConnection_ = connect(page_, &TimelineScreenModel::thinBarsChanged, this, [this] {
      repaint();
      emit barCountChanged();
    });
  }
  emit pageChanged();
  emit barCountChanged();
  repaint();
}

TimelineBarLayer::Placement TimelineBarLayer::placement() const {
  if (!page_) return {};
  return {.startMs = page_->startMs(), .pixelsPerDay = page_->pixelsPerDay(), .scrollY = page_->scrollY()};
}

void TimelineBarLayer::follow() {
  if (painted_ != placement()) repaint();
}

void TimelineBarLayer::repaint() {
  painted_ = placement();
  ++repaintCount_;
  update();
}

void TimelineBarLayer::setSurfaceColor(const QColor& color) {
  if (color == surfaceColor_) return;
  surfaceColor_ = color;
  emit surfaceColorChanged();
  repaint();
}

int TimelineBarLayer::barCount() const { return page_ ? int(page_->thinBars().size()) : 0; }

void TimelineBarLayer::setHolding(bool holding) {
  if (holding == holding_) return;
  holding_ = holding;
  emit holdingChanged();
}

QRectF TimelineBarLayer::rectOf(const TimelineThinBar& bar, double spanStartMs, double pixelsPerDay) {
  const double perMs = pixelsPerDay / double(TimelineScale::kDayMs);
  return {(bar.startMs - spanStartMs) * perMs, bar.y, std::max(kMinWidth, (bar.endMs - bar.startMs) * perMs),
          kBarHeight};
}

qint64 TimelineBarLayer::taskAt(double x, double y) const {
  if (!page_) return 0;
  const std::vector<TimelineThinBar>& bars = page_->thinBars();
  // Later bars are drawn over earlier ones.
  const QPointF at(x, y + page_->scrollY());
  for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar)
    if (rectOf(*bar, page_->startMs(), page_->pixelsPerDay()).contains(at)) return bar->taskId;
  return 0;
}

QRectF TimelineBarLayer::barRect(qint64 taskId) const {
  if (!page_) return {};
  for (const TimelineThinBar& bar : page_->thinBars())
    if (bar.taskId == taskId)
      return rectOf(bar, page_->startMs(), page_->pixelsPerDay()).translated(0, -page_->scrollY());
  return {};
}

bool TimelineBarLayer::contains(const QPointF& point) const { return holding_ || taskAt(point.x(), point.y()) != 0; }

void TimelineBarLayer::paint(QPainter* painter) {
  if (!page_) return;
  const QRectF shown = boundingRect();
  const double top = page_->scrollY();
  const QColor surface = surfaceColor_;
  for (const TimelineThinBar& bar : page_->thinBars()) {
    const QRectF rect = rectOf(bar, page_->startMs(), page_->pixelsPerDay()).translated(0, -top);
    if (!rect.intersects(shown)) continue;
    // A done task's bar is faded halfway into the surface, as a delegate's half opacity shows it.
    const QColor base = bar.done ? over(surface, bar.color, 0.5) : bar.color;
    painter->fillRect(rect, bar.urgent ? (bar.done ? over(surface, kUrgent, 0.5) : kUrgent) : over(surface, base, 0.6));
    if (rect.width() >= kFilledFrom) painter->fillRect(rect.adjusted(1, 1, -1, -1), over(surface, base, 0.24));
  }
}

}  // namespace vellora
