#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/metro/MetroGeometry.h"
#include "components/metro/MetroLayout.h"
#include "components/metro/MetroMapModel.h"

using namespace vellora;

namespace {

QDateTime day(int n) { return QDateTime(QDate(2026, 3, 1).addDays(n), QTime(12, 0)); }

std::map<std::int64_t, QDateTime> datesOf(std::initializer_list<std::pair<std::int64_t, int>> items) {
  std::map<std::int64_t, QDateTime> dates;
  for (const auto& [id, n] : items) dates.emplace(id, day(n));
  return dates;
}

struct LayoutCase {
  const char* name;
  std::map<std::int64_t, QDateTime> dates;
  std::vector<MetroLink> links;
  std::vector<MetroStation> stations;
  std::vector<MetroLink> segments;
  std::int64_t finish;
  int rowCount;
};

TEST(MetroLayoutTest, RowsPositionsSegmentsAndFinish) {
  const double third = 1.0 / 3;
  const std::vector<LayoutCase> cases = {
      {"no items", {}, {{1, 2}}, {}, {}, 0, 1},
      {"one item is the finish in the middle of one row", datesOf({{4, 0}}), {}, {{4, 0, 0.5}}, {}, 4, 1},
      {"links to unknown ids and to the item itself are ignored",
       datesOf({{1, 0}, {2, 1}}),
       {{1, 99}, {2, 2}, {98, 2}, {1, 2}},
       {{1, 0, 0.5}, {2, 1, 0.5}},
       {{1, 2}},
       2,
       2},
      {"a repeated link and its reverse across rows give one segment, from the lower row",
       datesOf({{1, 0}, {2, 1}}),
       {{2, 1}, {1, 2}, {2, 1}},
       {{1, 0, 0.5}, {2, 1, 0.5}},
       {{1, 2}},
       2,
       2},
      {"a link within one row keeps its own order, both ways",
       datesOf({{1, 0}, {2, 1}, {3, 5}}),
       {{1, 3}, {2, 3}, {2, 1}, {1, 2}},
       {{1, 0, third}, {2, 0, 2 * third}, {3, 1, 0.5}},
       {{1, 3}, {2, 3}, {2, 1}, {1, 2}},
       3,
       2},
      {"two unconnected items: the later is the finish, the other the row before",
       datesOf({{1, 2}, {2, 1}}),
       {},
       {{1, 1, 0.5}, {2, 0, 0.5}},
       {},
       1,
       2},
      {"unconnected items alone fill row 0, the farthest connected ones row 1",
       datesOf({{1, 0}, {2, 1}, {3, 5}, {4, 3}, {5, 2}}),
       {{2, 3}, {4, 2}},
       {{1, 0, third}, {2, 2, 0.5}, {3, 3, 0.5}, {4, 1, 0.5}, {5, 0, 2 * third}},
       {{2, 3}, {4, 2}},
       3,
       4},
      {"of two items with the latest date the larger id is the finish",
       datesOf({{3, 5}, {7, 5}, {5, 1}}),
       {{3, 7}, {5, 3}},
       {{3, 1, 0.5}, {5, 0, 0.5}, {7, 2, 0.5}},
       {{3, 7}, {5, 3}},
       7,
       3},
      {"the diamond: the middle row by date, the finish after both",
       datesOf({{1, 1}, {2, 2}, {3, 3}, {4, 4}}),
       {{1, 2}, {1, 3}, {2, 4}, {3, 4}},
       {{1, 0, 0.5}, {2, 1, third}, {3, 1, 2 * third}, {4, 2, 0.5}},
       {{1, 2}, {1, 3}, {2, 4}, {3, 4}},
       4,
       3},
      {"a row follows its neighbours on earlier rows before its dates",
       datesOf({{1, 1}, {2, 2}, {3, 5}, {4, 6}, {10, 10}}),
       {{1, 4}, {2, 3}, {3, 10}, {4, 10}},
       {{1, 0, third}, {2, 0, 2 * third}, {3, 1, 2 * third}, {4, 1, third}, {10, 2, 0.5}},
       {{1, 4}, {2, 3}, {3, 10}, {4, 10}},
       10,
       3},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MetroLayout layout = layoutMetro(c.dates, c.links);
    ASSERT_EQ(layout.stations.size(), c.stations.size());
    for (std::size_t i = 0; i < c.stations.size(); ++i) {
      EXPECT_EQ(layout.stations[i].id, c.stations[i].id);
      EXPECT_EQ(layout.stations[i].row, c.stations[i].row) << "station " << c.stations[i].id;
      EXPECT_DOUBLE_EQ(layout.stations[i].position, c.stations[i].position) << "station " << c.stations[i].id;
    }
    EXPECT_EQ(layout.segments, c.segments);
    if (!c.stations.empty()) {
      EXPECT_EQ(layout.finish, c.finish);
    }
    EXPECT_EQ(layout.rowCount, c.rowCount);
  }
}

TEST(MetroLayoutTest, LeavesItsArgumentsAsTheyWere) {
  const auto dates = datesOf({{1, 0}, {2, 1}});
  const std::vector<MetroLink> links = {{2, 1}, {1, 1}};
  const auto datesBefore = dates;
  const auto linksBefore = links;
  (void)layoutMetro(dates, links);
  EXPECT_EQ(dates, datesBefore);
  EXPECT_EQ(links, linksBefore);
}

TEST(MetroGeometryTest, OneStationHorizontallyStandsInA150By144Box) {
  const MetroGeometry geometry = metroGeometry(layoutMetro(datesOf({{1, 0}}), {}), true, 0);
  EXPECT_EQ(geometry.size, QSizeF(150, 144));
  ASSERT_EQ(geometry.centres.size(), 1u);
  EXPECT_EQ(geometry.centres[0], QPointF(75, 72));
  EXPECT_EQ(geometry.labelWidths[0], 136);
}

TEST(MetroGeometryTest, VerticalLabelColumnsShareTheirRowWithinBounds) {
  // Row 0: twenty unconnected stations; row 1: the finish alone.
  std::map<std::int64_t, QDateTime> dates;
  for (int i = 1; i <= 20; ++i) dates.emplace(i, day(i));
  dates.emplace(100, day(100));
  const MetroLayout layout = layoutMetro(dates, {});
  ASSERT_EQ(layout.rowCount, 2);

  const MetroGeometry wide = metroGeometry(layout, false, 1000);
  EXPECT_EQ(wide.size, QSizeF(1000, 184));
  EXPECT_EQ(wide.labelWidths.back(), 180) << "1000 / 2 clamped";
  EXPECT_EQ(wide.centres.back(), QPointF(500, 92 + 13));
  EXPECT_EQ(wide.labelWidths.front(), 80) << "1000 / 21 clamped";
  EXPECT_EQ(wide.centres.front(), QPointF(1000.0 / 21, 13));

  // Three stations before the finish share 600 px unclamped.
  const MetroGeometry shared = metroGeometry(layoutMetro(datesOf({{1, 0}, {2, 1}, {3, 2}, {4, 3}}), {}), false, 600);
  EXPECT_EQ(shared.labelWidths.front(), 150);
}

TEST(MetroGeometryTest, AnUnboundedWidthNeverGivesInfiniteCoordinates) {
  const MetroLayout layout = layoutMetro(datesOf({{1, 0}, {2, 1}, {3, 2}}), {{1, 3}, {2, 3}});
  for (const double width : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), -5.0}) {
    const MetroGeometry geometry = metroGeometry(layout, false, width);
    EXPECT_TRUE(std::isfinite(geometry.size.width()) && geometry.size.width() > 0) << width;
    for (std::size_t i = 0; i < geometry.centres.size(); ++i) {
      EXPECT_TRUE(std::isfinite(geometry.centres[i].x()) && std::isfinite(geometry.centres[i].y())) << width;
      EXPECT_TRUE(std::isfinite(geometry.labelWidths[i])) << width;
    }
  }
}

TEST(MetroMapModelTest, LinesTakeTheColourAndStateOfTheirHigherEnd) {
  MetroMapModel map;
  const QColor red(Qt::red), blue(Qt::blue), green(Qt::green);
  // 1 → 2 → 3 (finish); 2 is done, 1 and 3 are open.
  map.setItems({{.id = 1, .date = day(0), .label = "a", .sublabel = "", .color = red, .done = false},
                {.id = 2, .date = day(1), .label = "b", .sublabel = "", .color = blue, .done = true},
                {.id = 3, .date = day(2), .label = "c", .sublabel = "", .color = green, .done = false}},
               {{2, 1}, {3, 2}});
  map.update();
  ASSERT_EQ(map.lines().size(), 2u);
  EXPECT_EQ(map.lines()[0].color, blue);
  EXPECT_TRUE(map.lines()[0].done) << "into a done station from an open one: full strength";
  EXPECT_EQ(map.lines()[1].color, green);
  EXPECT_FALSE(map.lines()[1].done);
  EXPECT_EQ(map.lines()[0].start, QPointF(75, 72));
  EXPECT_EQ(map.lines()[0].end, QPointF(225, 72));
  const auto& rows = map.stations().rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[2].finish);
  EXPECT_FALSE(rows[0].finish || rows[1].finish);
}

TEST(MetroMapModelTest, NoItemsGiveAnEmptyBox) {
  MetroMapModel map;
  map.setItems({{.id = 1, .date = day(0), .label = "a", .sublabel = "", .color = Qt::red, .done = false}}, {});
  map.update();
  EXPECT_EQ(map.boxWidth(), 150);
  map.setItems({}, {{1, 2}});
  map.update();
  EXPECT_EQ(map.boxWidth(), 0);
  EXPECT_EQ(map.boxHeight(), 0);
  EXPECT_EQ(map.stations().rowCount(), 0);
  EXPECT_TRUE(map.lines().empty());
}

}  // namespace
