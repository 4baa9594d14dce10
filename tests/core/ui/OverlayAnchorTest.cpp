#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <memory>

#include "core/ui/OverlayAnchor.h"

using namespace vellora;

namespace {

// The overlay layer and a page with a scrolled list holding the field, as items without a window.
class OverlayAnchorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer.setParentItem(&root);
    layer.setSize({800, 600});
    page.setParentItem(&root);
    page.setPosition({0, 56});
    list.setParentItem(&page);
    list.setPosition({16, 0});
    field = new QQuickItem(&list);
    field->setParentItem(&list);
    field->setPosition({20, 300});
    field->setSize({200, 48});
    anchor.setLayer(&layer);
    anchor.setTarget(field);
  }

  QQuickItem root, layer, page, list;
  QQuickItem* field = nullptr;
  OverlayAnchor anchor;
};

TEST_F(OverlayAnchorTest, FollowsTheControlWhenItOrAnyAncestorMoves) {
  EXPECT_EQ(anchor.rect(), QRectF(36, 356, 200, 48));
  QSignalSpy moved(&anchor, &OverlayAnchor::geometryChanged);

  list.setY(-120);  // the list scrolls
  EXPECT_EQ(anchor.rect(), QRectF(36, 236, 200, 48));
  page.setX(100);  // the page is laid out anew
  EXPECT_EQ(anchor.rect().topLeft(), QPointF(136, 236));
  field->setWidth(320);
  EXPECT_EQ(anchor.rect().width(), 320);
  layer.setHeight(400);  // the window is resized
  EXPECT_EQ(anchor.layerSize(), QSizeF(800, 400));
  EXPECT_EQ(moved.count(), 4);
}

TEST_F(OverlayAnchorTest, FollowsTheControlIntoANewParent) {
  QQuickItem other(&root);
  other.setParentItem(&root);
  other.setPosition({400, 10});
  field->setParentItem(&other);
  EXPECT_EQ(anchor.rect().topLeft(), QPointF(420, 310));
  list.setY(-500);  // the old parent no longer moves it
  EXPECT_EQ(anchor.rect().topLeft(), QPointF(420, 310));
  other.setY(20);
  EXPECT_EQ(anchor.rect().topLeft(), QPointF(420, 320));
}

TEST_F(OverlayAnchorTest, IsDetachedWhileTheControlIsHiddenOrGone) {
  EXPECT_TRUE(anchor.attached());
  page.setVisible(false);
  EXPECT_FALSE(anchor.attached());
  page.setVisible(true);
  EXPECT_TRUE(anchor.attached());
  delete field;
  EXPECT_FALSE(anchor.attached());
  EXPECT_EQ(anchor.target(), nullptr);
  list.setY(10);  // nothing is watched any more that could touch the deleted control
  EXPECT_FALSE(anchor.attached());
}

}  // namespace
