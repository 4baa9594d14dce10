#include "core/ui/OverlayGeometry.h"

#include <algorithm>

namespace vellora::overlay {

namespace {

// Right edges aligned, unless that passes the screen's left edge.
double alignedX(const QRectF& anchor, double width) {
  const double rightAligned = anchor.width() - width;
  return anchor.x() + rightAligned < 0 ? 0 : rightAligned;
}

QString point(double x, double y) { return QStringLiteral("Offset(%1, %2)").arg(x).arg(y); }

}  // namespace

double dropdownListHeight(int itemCount) {
  return std::min(std::max(itemCount, 0), kDropdownVisibleRows) * kDropdownRowHeight;
}

double dropdownListWidth(double fieldWidth) { return std::max(fieldWidth, kDropdownMinWidth); }

QPointF dropdownListOffset(const QRectF& field, int itemCount, double screenHeight) {
  const double listHeight = dropdownListHeight(itemCount);
  if (field.y() + field.height() + listHeight > screenHeight) return {0, field.height() - listHeight};
  return {0, 0};
}

QPointF contextMenuOffset(const QRectF& anchor, int itemCount, double screenHeight) {
  const double menuHeight = itemCount * kMenuRowHeight;
  const double y = anchor.y() + anchor.height() + menuHeight > screenHeight ? -menuHeight : anchor.height();
  return {alignedX(anchor, kMenuWidth), y};
}

PreviewMenuPlacement previewMenuPlacement(const QRectF& anchor, int itemCount, double screenHeight,
                                          double keyboardHeight) {
  const double available = screenHeight - keyboardHeight;
  const double width = std::clamp(anchor.width(), 200.0, 260.0);
  const double menuBottom = anchor.y() + anchor.height() + itemCount * kMenuRowHeight + 8;
  const double rise = menuBottom > available ? menuBottom - available + 16 : 0;
  PreviewMenuPlacement placement{width, QPointF(alignedX(anchor, width), anchor.height() + 8), rise, {}};
  placement.diagnostics = QStringLiteral("anchorOffset: ") + point(anchor.x(), anchor.y()) +
                          QStringLiteral(", anchorSize: Size(%1, %2)").arg(anchor.width()).arg(anchor.height()) +
                          QStringLiteral(", screenHeight: %1, keyboardHeight: %2, availableHeight: %3")
                              .arg(screenHeight)
                              .arg(keyboardHeight)
                              .arg(available) +
                          QStringLiteral(", menuBottom: %1, jumpOrNot: %2").arg(menuBottom).arg(rise);
  return placement;
}

QPointF tooltipPosition(const QRectF& anchor, const QSizeF& tooltip, const QSizeF& screen) {
  double y = anchor.bottom() + kTooltipGap;
  if (y + tooltip.height() > screen.height() - kTooltipEdgeMargin) y = anchor.top() - kTooltipGap - tooltip.height();
  const double centred = anchor.center().x() - tooltip.width() / 2;
  // Wider than the screen allows: it starts at the left margin.
  const double x =
      std::max(kTooltipEdgeMargin, std::min(centred, screen.width() - kTooltipEdgeMargin - tooltip.width()));
  return {x, y};
}

}  // namespace vellora::overlay
