#include <gtest/gtest.h>

#include "core/ui/OverlayGeometry.h"

using namespace vellora;
using namespace vellora::overlay;

namespace {

TEST(OverlayGeometryTest, DropdownListSizes) {
  EXPECT_EQ(dropdownListHeight(3), 135);
  EXPECT_EQ(dropdownListHeight(8), 225);
  EXPECT_EQ(dropdownListHeight(0), 0);
  EXPECT_EQ(dropdownListWidth(150), 200);
  EXPECT_EQ(dropdownListWidth(320), 320);
}

TEST(OverlayGeometryTest, DropdownListCoversTheFieldAndOpensUpwardNearTheBottom) {
  const struct {
    const char* name;
    QRectF field;
    int items;
    double screen;
    QPointF offset;
  } cases[] = {
      {"room below", {20, 100, 300, 48}, 3, 720, {0, 0}},
      {"just fits", {20, 537, 300, 48}, 3, 720, {0, 0}},               // 537 + 48 + 135 = 720
      {"one pixel short", {20, 538, 300, 48}, 3, 720, {0, 48 - 135}},  // bottom edges aligned
      {"long list near bottom", {20, 600, 300, 48}, 8, 720, {0, 48 - 225}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dropdownListOffset(c.field, c.items, c.screen), c.offset);
  }
}

TEST(OverlayGeometryTest, ContextMenuFlipsNearTheBottomAndLeftEdges) {
  const struct {
    const char* name;
    QRectF anchor;
    int items;
    double screen;
    QPointF offset;
  } cases[] = {
      // Below the anchor, right edges aligned.
      {"plenty of room", {600, 100, 40, 40}, 3, 720, {40 - 200, 40}},
      // Bottom edge less than 48 px above the screen's bottom: the menu ends at the anchor's top.
      {"near the bottom", {600, 640, 40, 40}, 1, 720, {40 - 200, -48}},
      // A 40-px button 20 px from the left edge: left edges aligned.
      {"near the left edge", {20, 100, 40, 40}, 2, 720, {0, 40}},
      {"bottom-left corner", {20, 650, 40, 40}, 2, 720, {0, -96}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(contextMenuOffset(c.anchor, c.items, c.screen), c.offset);
  }
}

TEST(OverlayGeometryTest, PreviewMenuWidthAlignmentAndRise) {
  const auto wide = previewMenuPlacement(QRectF(400, 100, 350, 80), 2, 720, 0);
  EXPECT_EQ(wide.panelWidth, 260);
  EXPECT_EQ(wide.panelOffset, QPointF(350 - 260, 88));
  EXPECT_EQ(wide.rise, 0);
  const auto narrow = previewMenuPlacement(QRectF(400, 100, 150, 80), 2, 720, 0);
  EXPECT_EQ(narrow.panelWidth, 200);
  EXPECT_EQ(narrow.panelOffset, QPointF(-50, 88));
  const auto leftEdge = previewMenuPlacement(QRectF(10, 100, 150, 80), 2, 720, 0);
  EXPECT_EQ(leftEdge.panelOffset, QPointF(0, 88));

  // Keyboard 300 px high: 420 px left. Tile at 250, 80 high, 2 rows: bottom 250 + 80 + 96 + 8 = 434 -> 14 + 16.
  const auto lifted = previewMenuPlacement(QRectF(0, 250, 350, 80), 2, 720, 300);
  EXPECT_EQ(lifted.rise, 30);
  // A menu that would end 30 px under the keyboard's top rises 46 px.
  const auto under = previewMenuPlacement(QRectF(0, 266, 350, 80), 2, 720, 300);
  EXPECT_EQ(under.rise, 46);
  EXPECT_EQ(under.diagnostics.toStdString(),
            "anchorOffset: Offset(0, 266), anchorSize: Size(350, 80), screenHeight: 720, keyboardHeight: 300, "
            "availableHeight: 420, menuBottom: 450, jumpOrNot: 46");
}

TEST(OverlayGeometryTest, TooltipSitsUnderItsControlAndStaysOnScreen) {
  const QSizeF screen(800, 600);
  const QSizeF tip(60, 24);
  const struct {
    const char* name;
    QRectF anchor;
    QPointF position;
  } cases[] = {
      {"centred below", {100, 100, 40, 40}, {90, 148}},
      {"room below just enough", {100, 518, 40, 40}, {90, 566}},  // 566 + 24 = 590, the bottom margin
      {"near the bottom: above", {100, 519, 40, 40}, {90, 487}},  // 519 - 8 - 24
      {"near the left edge", {0, 100, 40, 40}, {10, 148}},
      {"near the right edge", {770, 100, 30, 30}, {730, 138}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tooltipPosition(c.anchor, tip, screen), c.position);
  }
  // Wider than the screen: it starts at the left margin rather than leaving the screen there.
  EXPECT_EQ(tooltipPosition({100, 100, 40, 40}, {900, 24}, screen).x(), 10);
}

}  // namespace
