#include <gtest/gtest.h>

#include "core/ui/FocusReveal.h"

using namespace vellora;

namespace {

// A view of 300 px over content that scrolls from 0 to 700 (1000 px of content), with the reveal's 8-px margin.
TEST(FocusRevealTest, ScrollsTheLeastThatShowsTheItemWholeWithinTheContent) {
  struct Case {
    const char* name;
    double offset;  // the view's scroll before
    double start;   // the item's top and bottom, in the view's coordinates
    double end;
    double expected;
  } const cases[] = {
      {"whole in view: no scroll", 100, 50, 120, 100},
      {"below the fold: its bottom comes up to the margin", 100, 280, 360, 168},
      {"above the top: its top comes down to the margin", 400, -60, 20, 332},
      {"taller than the view: its top shows", 100, 200, 600, 292},
      {"near the content's end: no further than the end", 650, 200, 290, 650},
      {"past the content's end: stops at it", 650, 400, 480, 700},
      {"before the content's start: stops at it", 30, -50, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(FocusReveal::offsetShowing(c.offset, c.start, c.end, 300, FocusReveal::kMargin, 0, 700),
                     c.expected)
        << c.name;
}

}  // namespace
