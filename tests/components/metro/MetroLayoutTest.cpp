#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "components/metro/MetroGeometry.h"
#include "components/metro/MetroItemRows.h"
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

// Stations 1 … n, each linked to the one before: a chain of n rows, 150 px each, horizontally.
std::vector<MetroItem> chain(int n) {
  std::vector<MetroItem> items;
  for (int i = 1; i <= n; ++i)
    items.push_back({.id = i, .date = day(i), .label = QString::number(i), .sublabel = "", .color = Qt::red});
  return items;
}
std::vector<MetroLink> chainLinks(int n) {
  std::vector<MetroLink> links;
  for (int i = 2; i <= n; ++i) links.emplace_back(i - 1, i);
  return links;
}

TEST(MetroMapModelTest, TheLayoutRunsOnlyWhenWhatItReadsChanged) {
  struct Change {
    const char* name;
    std::function<void(std::vector<MetroItem>&, std::vector<MetroLink>&, MetroMapModel&)> apply;
    int layouts;
    int newDrawings;
  };
  const std::vector<Change> changes = {
      {"the same items again", [](auto&, auto&, auto&) {}, 0, 0},
      {"a label", [](auto& items, auto&, auto&) { items[3].label = "renamed"; }, 0, 1},
      {"a colour and a done state",
       [](auto& items, auto&, auto&) {
         items[4].color = Qt::blue;
         items[4].done = true;
       },
       0, 1},
      {"the visible area", [](auto&, auto&, MetroMapModel& map) { map.setVisibleArea(QRectF(0, 0, 300, 200)); }, 0, 0},
      {"a date", [](auto& items, auto&, auto&) { items[2].date = day(40); }, 1, 1},
      {"a link", [](auto&, auto& links, auto&) { links.emplace_back(1, 9); }, 1, 1},
      {"the width of the horizontal form", [](auto&, auto&, MetroMapModel& map) { map.setAvailableWidth(300); }, 0, 0},
      {"the orientation", [](auto&, auto&, MetroMapModel& map) { map.setHorizontal(false); }, 1, 1},
      {"the width of the vertical form", [](auto&, auto&, MetroMapModel& map) { map.setAvailableWidth(500); }, 1, 1},
  };
  MetroMapModel map;
  std::vector<MetroItem> items = chain(10);
  std::vector<MetroLink> links = chainLinks(10);
  map.setItems(items, links);
  map.update();
  ASSERT_EQ(map.layoutCount(), 1);
  QSignalSpy drawings(&map, &MetroMapModel::laidOut);
  for (const Change& change : changes) {
    const int before = map.layoutCount();
    drawings.clear();
    change.apply(items, links, map);
    map.setItems(items, links);
    // Several changes in one pass of the event loop come together.
    map.setItems(items, links);
    QCoreApplication::processEvents();
    EXPECT_EQ(map.layoutCount() - before, change.layouts) << change.name;
    EXPECT_EQ(drawings.count(), change.newDrawings) << change.name;
  }
  EXPECT_EQ(map.allStations()[3].label, "renamed") << "a restyle without a layout still shows";
}

// Over an item model that announces its changed rows, an edit of one item of hundreds restyles its station and the
// lines into it, and nothing else is made again; a new date still lays the drawing out again. Either way the map
// ends as one made from the same items at once.
TEST(MetroMapModelTest, AChangedItemRowRestylesItsStationAlone) {
  struct Case {
    const char* name;
    std::function<void(std::vector<MetroItem>&)> change;
    int rebuilds;
    int layouts;
    int restyledLines;
    int shownStations;  // stations within reach announced as changed
  };
  const std::vector<Case> cases = {
      {"a label on screen", [](auto& items) { items[2].label = "renamed"; }, 0, 0, 0, 1},
      {"a label beyond reach", [](auto& items) { items[400].label = "far"; }, 0, 0, 0, 0},
      {"a colour and a done state",
       [](auto& items) {
         items[3].color = Qt::blue;
         items[3].done = true;
       },
       0, 0, 1, 1},
      {"two sublabels", [](auto& items) { items[1].sublabel = items[4].sublabel = "May 5"; }, 0, 0, 0, 2},
      {"a date", [](auto& items) { items[5].date = day(900); }, 1, 1, 0, -1},
  };
  std::vector<MetroLink> links = chainLinks(500);
  QVariantList linkList;
  for (const auto& [from, to] : links) linkList.append(QVariant(QVariantList{qint64(from), qint64(to)}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MetroItemRows items;
    items.setRows(chain(500));
    MetroMapModel map;
    map.setItemModel(&items);
    map.setLinkList(linkList);
    map.setVisibleArea(QRectF(0, 0, 1000, 700));
    QCoreApplication::processEvents();
    ASSERT_EQ(map.rebuildCount(), 1);
    ASSERT_EQ(map.layoutCount(), 1);
    QSignalSpy shown(map.stationModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy restyled(&map, &MetroMapModel::linesRestyled);
    const std::uint64_t reachDiffs = map.stations().listDiffs();

    std::vector<MetroItem> rows = items.rows();
    c.change(rows);
    items.setRows(rows);  // the same keys: the changed rows are announced one by one
    QCoreApplication::processEvents();
    EXPECT_EQ(map.rebuildCount() - 1, c.rebuilds);
    EXPECT_EQ(map.layoutCount() - 1, c.layouts);
    EXPECT_EQ(restyled.count(), c.restyledLines);
    if (c.shownStations >= 0) {
      EXPECT_EQ(shown.count(), c.shownStations);
      EXPECT_EQ(map.stations().listDiffs(), reachDiffs);
    }

    MetroMapModel fresh;
    fresh.setItems(rows, links);
    fresh.setVisibleArea(QRectF(0, 0, 1000, 700));
    fresh.update();
    EXPECT_EQ(map.allStations(), fresh.allStations());
    EXPECT_EQ(map.lines(), fresh.lines());
    EXPECT_EQ(map.stations().rows(), fresh.stations().rows());
  }
}

TEST(MetroMapModelTest, OnlyTheStationsWithinReachOfTheVisibleAreaAreShown) {
  MetroMapModel map;
  map.setItems(chain(500), chainLinks(500));
  map.update();
  ASSERT_EQ(map.boxWidth(), 500 * 150);
  EXPECT_EQ(map.stations().rowCount(), 500) << "no visible area given: every station";

  const auto shownIds = [&map] {
    std::vector<std::int64_t> ids;
    for (const MetroStationRow& row : map.stations().rows()) ids.push_back(row.id);
    return ids;
  };
  map.setVisibleArea(QRectF(0, 0, 1000, 700));
  const std::vector<std::int64_t> first = shownIds();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 1);
  // The screen's 7 columns and the margin's, never the drawing's 500.
  EXPECT_LE(first.size(), 12u);
  EXPECT_GT(map.stations().rows().back().x, 1000) << "the margin holds stations just past the screen";

  // A pan shorter than a step changes nothing; a long one shows the stations there, still in id order.
  const std::uint64_t diffs = map.stations().listDiffs();
  map.setVisibleArea(QRectF(5, 0, 1000, 700));
  EXPECT_EQ(map.stations().listDiffs(), diffs);
  map.setVisibleArea(QRectF(30000, 0, 1000, 700));
  const std::vector<std::int64_t> far = shownIds();
  ASSERT_FALSE(far.empty());
  EXPECT_TRUE(std::ranges::is_sorted(far));
  EXPECT_LE(far.size(), 13u);
  for (const std::int64_t id : far) {
    const double x = map.centreOf(id).x();
    EXPECT_TRUE(x > 30000 - MetroMapModel::kReachMargin - 300 && x < 31000 + MetroMapModel::kReachMargin + 300) << x;
  }
  map.setVisibleArea(QRectF());
  EXPECT_EQ(map.stations().rowCount(), 500);
}

TEST(MetroMapModelTest, TheKeyboardGoesToTheNearestStationThatWay) {
  MetroMapModel map;
  // 1 and 2 side by side on row 0, both into 3.
  map.setItems({{.id = 1, .date = day(0), .label = "a", .sublabel = "", .color = Qt::red},
                {.id = 2, .date = day(1), .label = "b", .sublabel = "", .color = Qt::red},
                {.id = 3, .date = day(2), .label = "c", .sublabel = "", .color = Qt::red}},
               {{1, 3}, {2, 3}});
  map.update();
  struct Step {
    std::int64_t from;
    int dx, dy;
    std::int64_t to;
  };
  for (const Step& step : std::vector<Step>{
           {1, 1, 0, 3}, {3, -1, 0, 1}, {1, 0, 1, 2}, {2, 0, -1, 1}, {3, 1, 0, 0}, {2, 0, 1, 0}, {99, 1, 0, 0}}) {
    EXPECT_EQ(map.neighbour(step.from, step.dx, step.dy), step.to)
        << step.from << " by (" << step.dx << ", " << step.dy << ")";
  }
  map.setVisibleArea(QRectF(100, 0, 300, 300));
  EXPECT_EQ(map.firstInView(), 3) << "the only centre on screen";
}

}  // namespace
