#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace vellora {

// Where the kit's overlays open relative to the control they belong to (the anchor). Every position is in the
// coordinates of the window's overlay; "screen height" is the height of that overlay.
namespace overlay {

// AppDropdown's list: 45 px per entry, at most 5 entries high (longer lists scroll).
inline constexpr double kDropdownRowHeight = 45;
inline constexpr int kDropdownVisibleRows = 5;
inline constexpr double kDropdownMinWidth = 200;

[[nodiscard]] double dropdownListHeight(int itemCount);
[[nodiscard]] double dropdownListWidth(double fieldWidth);
// The list covers the field: top edges aligned, or, when the list would pass the screen's bottom edge, bottom
// edges aligned with the list growing upward. Offset from the field's top-left corner.
[[nodiscard]] QPointF dropdownListOffset(const QRectF& field, int itemCount, double screenHeight);

// The simple context menu: 200 px wide, 48 px per row.
inline constexpr double kMenuWidth = 200;
inline constexpr double kMenuRowHeight = 48;
// Below the anchor with right edges aligned; above it when it would pass the screen's bottom edge; left edges
// aligned when right alignment would pass the screen's left edge. Offset from the anchor's top-left corner.
[[nodiscard]] QPointF contextMenuOffset(const QRectF& anchor, int itemCount, double screenHeight);

// The preview menu of a long-pressed tile: a panel 8 px below the tile, as wide as the tile within 200..260 px,
// right edges aligned (left edges when that would pass the screen's left edge). When the panel would end below
// the space the on-screen keyboard leaves, tile copy and panel rise together by the missing height plus 16 px.
struct PreviewMenuPlacement {
  double panelWidth;
  QPointF panelOffset;  // from the anchor's top-left corner
  double rise;          // how far the copy and the panel move up
  QString diagnostics;  // one line for the debug log
};
[[nodiscard]] PreviewMenuPlacement previewMenuPlacement(const QRectF& anchor, int itemCount, double screenHeight,
                                                        double keyboardHeight);

// A tooltip: centred under its control with a gap of 8 px, above it when it would pass the screen's bottom
// edge, and kept 10 px inside the screen's left and right edges. Its top-left corner.
inline constexpr double kTooltipGap = 8;
inline constexpr double kTooltipEdgeMargin = 10;
[[nodiscard]] QPointF tooltipPosition(const QRectF& anchor, const QSizeF& tooltip, const QSizeF& screen);

}  // namespace overlay

}  // namespace vellora
