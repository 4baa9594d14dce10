/*
 * Checks the vertical scroll position over the lanes: its limits, what counts as a change, and
 * which input is ignored. The farthest position is the lanes' height plus the room below them less
 * the viewport, and never under 0. That limit is applied by scrollBy and not when a height is set,
 * so a position can lie beyond it until the next scroll.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "features/timeline/presentation/TimelineLaneScroll.h"

namespace vellora::test {
namespace {

TEST(TimelineLaneScrollTest, ScrollStaysWithinTheContent) {
  struct Case {
    const char* name;
    double lanes, viewport;
    bool mobile;
    double dy;
    // Position after one scroll from 0. To the bottom it is 1000 + 24 - 400 = 624, on mobile 1000
    // + 90 - 400 = 690. Lanes of 100 px make 124 px of content, less than the viewport, so nothing
    // scrolls.
    double scrollY;
  } const cases[] = {
      // The room under the last lane is 24 px, 90 px on mobile.
      {"to the bottom", 1000, 400, false, 1e9, 624},
      {"to the bottom on mobile", 1000, 400, true, 1e9, 690},
      {"a step", 1000, 400, false, 120, 120},
      {"never above the top", 1000, 400, false, -50, 0},
      {"content shorter than the viewport", 100, 400, false, 50, 0},
      {"a distance that is not a number", 1000, 400, false, std::nan(""), 0},
      {"an infinite distance", 1000, 400, false, std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) {
    TimelineLaneScroll scroll;
    (void)scroll.setViewportHeight(c.viewport);
    (void)scroll.setMobile(c.mobile);
    scroll.setLanesHeight(c.lanes);
    // scrollBy tells whether the position moved. Each case starts at 0, so that is true exactly
    // when it ends elsewhere. An infinite distance is dropped, unlike 1e9, which is cut to the
    // limit.
    EXPECT_EQ(scroll.scrollBy(c.dy), c.scrollY != 0) << c.name;
    EXPECT_EQ(scroll.scrollY(), c.scrollY) << c.name;
    EXPECT_EQ(scroll.contentHeight(), c.lanes + (c.mobile ? 90 : 24)) << c.name;
  }
}

TEST(TimelineLaneScrollTest, ShorterLanesPullTheScrollBackOnTheNextScroll) {
  TimelineLaneScroll scroll;
  (void)scroll.setViewportHeight(400);
  scroll.setLanesHeight(1000);
  (void)scroll.scrollBy(1e9);
  scroll.setLanesHeight(500);
  EXPECT_EQ(scroll.scrollY(), 624);  // not clamped until scrolled
  // A scroll by nothing still applies the limit, now 500 + 24 - 400 = 124, and reports the move
  // from 624. The second one finds the position within the limit and reports none.
  EXPECT_TRUE(scroll.scrollBy(0));
  EXPECT_EQ(scroll.scrollY(), 124);
  EXPECT_FALSE(scroll.scrollBy(0));
  // The drawn band reaches beyond the viewport on both sides.
  EXPECT_EQ(scroll.drawnTop(), 124 - TimelineLaneScroll::kOverscan);
  EXPECT_EQ(scroll.drawnBottom(), 524 + TimelineLaneScroll::kOverscan);
}

TEST(TimelineLaneScrollTest, IgnoresHeightsThatAreNoHeight) {
  TimelineLaneScroll scroll;
  EXPECT_TRUE(scroll.setViewportHeight(300));
  // 300 is refused because it is already set, the others because they are no usable height; the
  // old value has to survive them all.
  for (const double height : {300.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(scroll.setViewportHeight(height)) << height;
  EXPECT_EQ(scroll.viewportHeight(), 300);
  EXPECT_TRUE(scroll.setMobile(true));
  EXPECT_FALSE(scroll.setMobile(true));
}

}  // namespace
}  // namespace vellora::test
