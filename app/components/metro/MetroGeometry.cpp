/*
 * Turns a layout's row numbers and positions between 0 and 1 into pixels: it counts the stations
 * in each row, then places each station and sizes its label.
 */
#include "components/metro/MetroGeometry.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

constexpr double kColumnStep = 150;
constexpr double kHorizontalLabelWidth = 136;
constexpr double kSlotHeight = 72;
constexpr double kBandStep = 92;
constexpr double kBandTop = 13;
constexpr double kMinLabelWidth = 80;
constexpr double kMaxLabelWidth = 180;

}  // namespace

MetroGeometry metroGeometry(const MetroLayout& layout, bool horizontal, double availableWidth) {
  MetroGeometry geometry;
  if (layout.stations.empty()) return geometry;
  std::vector<int> perRow(std::size_t(std::max(layout.rowCount, 1)), 0);
  for (const MetroStation& station : layout.stations) ++perRow[std::size_t(station.row)];
  const int fullest = *std::ranges::max_element(perRow);

  geometry.centres.reserve(layout.stations.size());
  geometry.labelWidths.reserve(layout.stations.size());
  if (horizontal) {
    // Positions are k / (count + 1), hence the extra slot: three stations in the fullest row give
    // a height of 288 and stand at 72, 144 and 216.
    geometry.size = QSizeF(layout.rowCount * kColumnStep, (fullest + 1) * kSlotHeight);
    for (const MetroStation& station : layout.stations) {
      geometry.centres.emplace_back(station.row * kColumnStep + kColumnStep / 2,
                                    station.position * geometry.size.height());
      geometry.labelWidths.push_back(kHorizontalLabelWidth);
    }
    return geometry;
  }
  // With three stations in the fullest row, an unusable width becomes 4 × 80 = 320.
  const double width =
      std::isfinite(availableWidth) && availableWidth >= 0 ? availableWidth : (fullest + 1) * kMinLabelWidth;
  geometry.size = QSizeF(width, layout.rowCount * kBandStep);
  for (const MetroStation& station : layout.stations) {
    geometry.centres.emplace_back(station.position * width, station.row * kBandStep + kBandTop);
    // At width 400, a row of three gets 400 / 4 = 100 each; a row of one would get 200 and is held
    // to 180.
    geometry.labelWidths.push_back(
        std::clamp(width / (perRow[std::size_t(station.row)] + 1), kMinLabelWidth, kMaxLabelWidth));
  }
  return geometry;
}

}  // namespace vellora
