#include <gtest/gtest.h>

#include <limits>

#include "core/theme/AppTheme.h"
#include "core/theme/MyBreakpoints.h"
#include "core/theme/ResponsiveBreakpointTheme.h"

using namespace vellora;

namespace {

// Another enumeration of breakpoints, to show that lookups are keyed by the enumeration.
enum class Sizes { compact, medium, expanded };
double minWidth(Sizes size) { return size == Sizes::compact ? 100.0 : size == Sizes::medium ? 600.0 : 1200.0; }

TEST(ResponsiveBreakpointThemeTest, ResolvesTheApplicationsWidths) {
  const struct {
    double width;
    MyBreakpoints expected;
  } cases[] = {{0, MyBreakpoints::mobile},
               {480, MyBreakpoints::mobile},
               {899, MyBreakpoints::mobile},
               {899.9, MyBreakpoints::mobile},
               {900, MyBreakpoints::desktop},
               {1280, MyBreakpoints::desktop},
               // Below the first entry, or not a number: the last entry.
               {-1, MyBreakpoints::desktop},
               {std::numeric_limits<double>::quiet_NaN(), MyBreakpoints::desktop}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ((ResponsiveBreakpointTheme<MyBreakpoints>::of(*lightTheme(), c.width)), c.expected);
    EXPECT_EQ((ResponsiveBreakpointTheme<MyBreakpoints>::of(*darkTheme(), c.width)), c.expected);
  }
  EXPECT_FALSE(isWide(MyBreakpoints::mobile));
  EXPECT_TRUE(isWide(MyBreakpoints::desktop));
  EXPECT_EQ(toString(MyBreakpoints::mobile), "MyBreakpoints.mobile");
  EXPECT_EQ(toString(MyBreakpoints::desktop), "MyBreakpoints.desktop");
  EXPECT_EQ(minWidth(MyBreakpoints::desktop), 900.0);
}

TEST(ResponsiveBreakpointThemeTest, WorksForAnyEnumerationAndSingleEntries) {
  const ResponsiveBreakpointTheme<Sizes> three({Sizes::compact, Sizes::medium, Sizes::expanded});
  EXPECT_EQ(three.resolveBreakpoint(100), Sizes::compact);
  EXPECT_EQ(three.resolveBreakpoint(599), Sizes::compact);
  EXPECT_EQ(three.resolveBreakpoint(600), Sizes::medium);
  EXPECT_EQ(three.resolveBreakpoint(1200), Sizes::expanded);
  EXPECT_EQ(three.resolveBreakpoint(50), Sizes::expanded);

  const ResponsiveBreakpointTheme<MyBreakpoints> single({MyBreakpoints::desktop});
  for (double width : {0.0, 899.9, 900.0, 5000.0}) EXPECT_EQ(single.resolveBreakpoint(width), MyBreakpoints::desktop);
  EXPECT_THROW(ResponsiveBreakpointTheme<MyBreakpoints>({}), std::invalid_argument);
}

TEST(ResponsiveBreakpointThemeTest, LookupIsKeyedByTheEnumerationAndFailsLoudly) {
  // The application's themes carry only the MyBreakpoints list.
  EXPECT_THROW((void)ResponsiveBreakpointTheme<Sizes>::of(*lightTheme(), 700), std::logic_error);
  AppTheme bare;
  EXPECT_THROW((void)ResponsiveBreakpointTheme<MyBreakpoints>::of(bare, 700), std::logic_error);
  bare.extensions.push_back(std::make_shared<ResponsiveBreakpointTheme<Sizes>>(std::vector<Sizes>{Sizes::medium}));
  EXPECT_THROW((void)ResponsiveBreakpointTheme<MyBreakpoints>::of(bare, 700), std::logic_error);
  EXPECT_EQ(ResponsiveBreakpointTheme<Sizes>::of(bare, 700), Sizes::medium);
}

TEST(ResponsiveBreakpointThemeTest, InterpolationSwitchesAtTheHalf) {
  const ResponsiveBreakpointTheme<MyBreakpoints> first({MyBreakpoints::mobile, MyBreakpoints::desktop});
  const ResponsiveBreakpointTheme<MyBreakpoints> second({MyBreakpoints::desktop});
  EXPECT_EQ(first.lerp(&second, 0.49), first);
  EXPECT_EQ(first.lerp(&second, 0.5), second);
  for (double t : {0.0, 0.5, 1.0}) EXPECT_EQ(first.lerp(nullptr, t), first);
  // A theme switch keeps the breakpoint.
  const AppTheme blended = AppTheme::lerp(*lightTheme(), *darkTheme(), 0.3);
  EXPECT_EQ((ResponsiveBreakpointTheme<MyBreakpoints>::of(blended, 900)), MyBreakpoints::desktop);
}

}  // namespace
