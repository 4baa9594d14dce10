/*
 * Checks the kit's display rules as plain calculations, without drawing anything: badge colours
 * and texts, progress and slider geometry, calendar cells and entrance timing. Most tests feed
 * numbers to free functions in `kit` and compare the results, with the edges of each range among
 * the inputs. Only the registry of played entrances keeps state between calls, so its test clears
 * it first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/theme/ColorMath.h"
#include "core/ui/KitRules.h"

using namespace vellora;

namespace {

TEST(KitRulesTest, BadgeTextContrastsWithItsFill) {
  const struct {
    QRgb fill;
    QRgb text;
  } cases[] = {{0xFFFFFFFF, 0xFF131112},
               {0xFF2FA866, 0xFFFFFFFF},
               {0xFFF44336, 0xFFFFFFFF},
               {0xFFFFEB3B, 0xFF131112},
               {0xFF000000, 0xFFFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.fill, 16).toStdString());
    EXPECT_EQ(kit::badgeTextColor(argb(c.fill)).rgba(), c.text);
  }
  // The shadow of a white fill is white at three quarters of its brightness: 0xBF is 191 of 255.
  EXPECT_EQ(kit::badgeShadowColor(argb(0xFFFFFFFF)).rgba(), 0xFFBFBFBFu);
}

TEST(KitRulesTest, CountBadgeShowsFromOne) {
  EXPECT_FALSE(kit::countBadgeVisible(-3));
  EXPECT_FALSE(kit::countBadgeVisible(0));
  EXPECT_TRUE(kit::countBadgeVisible(1));
}

TEST(KitRulesTest, MultiColorProgressSharesTheFilledPart) {
  const struct {
    double value;
    int colors;
    double width;
    kit::ProgressLayout expected;
  } cases[] = {{0.5, 3, 300, {300, 150, 50}},
               {1.7, 2, 300, {300, 300, 150}},
               {-1, 2, 300, {300, 0, 0}},
               {1, 0, 300, {300, 300, 0}},
               {1, 4, std::numeric_limits<double>::infinity(), {100, 100, 25}},
               {0.5, 1, std::numeric_limits<double>::quiet_NaN(), {100, 50, 50}}};
  // The value is held between 0 and 1 and the filled part is split evenly among the colours: 0.5
  // of 300 is 150, and three colours get 50 each. With no colours the segment is 0 instead of a
  // division by zero, and a width that is infinite or not a number is replaced by 100.
  for (const auto& c : cases) {
    const auto layout = kit::progressLayout(c.value, c.colors, c.width);
    EXPECT_DOUBLE_EQ(layout.width, c.expected.width);
    EXPECT_DOUBLE_EQ(layout.filled, c.expected.filled);
    EXPECT_DOUBLE_EQ(layout.segment, c.expected.segment);
  }
}

TEST(KitRulesTest, SliderBadgeRoundsHalvesAwayFromZero) {
  const std::pair<double, const char*> cases[] = {{42.5, "43"}, {42.4, "42"}, {0, "0"}, {-2.5, "-3"}, {99.5, "100"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(kit::sliderBadgeText(value), text) << value;
}

TEST(KitRulesTest, SliderTrackSpansTheBoxAndTheThumbTravelsEdgeToEdge) {
  // The track is centred in the height of the box: 20 + (40 - 10) / 2 = 35.
  EXPECT_EQ(kit::fullWidthTrackRect(QRectF(10, 20, 300, 40), 10), QRectF(10, 35, 300, 10));
  // A track height of 0 falls back to 4, which puts the top at (40 - 4) / 2 = 18.
  EXPECT_EQ(kit::fullWidthTrackRect(QRectF(0, 0, 300, 40), 0), QRectF(0, 18, 300, 4));
  EXPECT_DOUBLE_EQ(kit::sliderThumbCenter(0, 0, 100, 300), 0);
  EXPECT_DOUBLE_EQ(kit::sliderThumbCenter(100, 0, 100, 300), 300);
  EXPECT_DOUBLE_EQ(kit::sliderThumbCenter(150, 0, 100, 300), 300);
  // The position becomes a value and then snaps to the nearest step: 151 of 300 is 50.33, and with
  // 100 steps that gives 50. In the last case 299 of 300 is 99.67, and four steps of 25 take it to
  // 100.
  EXPECT_DOUBLE_EQ(kit::sliderValueAt(151, 0, 100, 100, 300), 50);
  EXPECT_DOUBLE_EQ(kit::sliderValueAt(-40, 0, 100, 100, 300), 0);
  EXPECT_DOUBLE_EQ(kit::sliderValueAt(299, 0, 100, 4, 300), 100);
}

// The date picker's days come from the home calendar's rule: Monday first, 0 for the empty cells.
TEST(KitRulesTest, MonthDaysAreMondayFirstWeeksWithEmptyCellsAsZero) {
  KitRules rules;
  const QVariantList december = rules.monthDays(2026, 12);  // starts on a Tuesday
  // One empty cell for the Monday, 31 days and three empty cells fill five whole weeks.
  ASSERT_EQ(december.size(), 35);
  EXPECT_EQ(december[0].toInt(), 0);
  EXPECT_EQ(december[1].toInt(), 1);
  EXPECT_EQ(december[31].toInt(), 31);
  EXPECT_EQ(december[34].toInt(), 0);
  const QVariantList february = rules.monthDays(2021, 2);  // starts on a Monday, four weeks
  ASSERT_EQ(february.size(), 28);
  EXPECT_EQ(february[0].toInt(), 1);
  EXPECT_TRUE(rules.monthDays(2026, 13).isEmpty()) << "no such month";
}

TEST(KitRulesTest, StaggeredEntranceTimingAndCurve) {
  EXPECT_EQ(kit::staggerDelayMs(0), 0);
  EXPECT_EQ(kit::staggerDelayMs(3), 270);
  // Three places wait 270 ms, 90 each. Twenty would wait 1800 ms and are held at 720, so a long
  // list does not keep its last rows back.
  EXPECT_EQ(kit::staggerDelayMs(20), 720);
  EXPECT_EQ(kit::staggerDelayMs(-5), 0);
  const auto start = kit::staggerFrame(0);
  EXPECT_DOUBLE_EQ(start.opacity, 0);
  EXPECT_NEAR(start.offsetY, 14, 1e-9);
  EXPECT_NEAR(start.scale, 0.92, 1e-9);
  const auto end = kit::staggerFrame(1);
  EXPECT_DOUBLE_EQ(end.opacity, 1);
  EXPECT_NEAR(end.offsetY, 0, 1e-9);
  EXPECT_NEAR(end.scale, 1, 1e-9);
  // The back-out curve overshoots: slightly larger and above its place before it settles.
  const auto overshoot = kit::staggerFrame(0.7);
  EXPECT_GT(overshoot.scale, 1);
  EXPECT_LT(overshoot.offsetY, 0);
}

TEST(KitRulesTest, AKeyedEntrancePlaysOncePerRun) {
  auto& registry = kit::StaggeredEntranceRegistry::instance();
  // The registry is one object for the whole process, so keys claimed by an earlier test would
  // make the first claim here fail.
  registry.clearForTests();
  EXPECT_TRUE(registry.claim("todo-7"));
  EXPECT_FALSE(registry.claim("todo-7"));
  EXPECT_TRUE(registry.claim("todo-8"));
  EXPECT_TRUE(registry.claim(""));
  EXPECT_TRUE(registry.claim(""));
}

}  // namespace
