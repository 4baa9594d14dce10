#pragma once

#include <QDateTime>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vellora {

// Two item ids to connect.
using MetroLink = std::pair<std::int64_t, std::int64_t>;

// One station of a metro layout.
struct MetroStation {
  std::int64_t id = 0;
  // 0-based; the finish is always on the last row.
  int row = 0;
  // Strictly between 0 and 1: the station's place across its row.
  double position = 0.5;

  friend bool operator==(const MetroStation&, const MetroStation&) = default;
};

// Items laid out as stations on rows that lead towards one finish station.
struct MetroLayout {
  // One per id, in ascending id order.
  std::vector<MetroStation> stations;
  // The links between two known, different ids, each from the lower row to the higher (same row: as given),
  // without repeats, in the links' order.
  std::vector<MetroLink> segments;
  // The item with the latest date; among equal dates the larger id.
  std::int64_t finish = 0;
  // At least 1.
  int rowCount = 1;

  // The station of `id`, or null when there is none.
  [[nodiscard]] const MetroStation* station(std::int64_t id) const;

  friend bool operator==(const MetroLayout&, const MetroLayout&) = default;
};

// Rows by distance from the finish (stations that cannot reach it all on row 0), positions across each row
// ordered by the mean position of the neighbours on earlier rows, then by date, then by id. Pure. With no ids
// the layout is empty (no stations, no segments, one row).
[[nodiscard]] MetroLayout layoutMetro(const std::map<std::int64_t, QDateTime>& dates,
                                      const std::vector<MetroLink>& links);

}  // namespace vellora
