#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "features/timeline/data/TimelineData.h"
#include "features/timeline/presentation/TimelineLanes.h"

namespace vellora {

class AppLocalizations;

// A lane header of the lane list, as drawn (only those in or near the viewport).
struct TimelineHeaderRow {
  QString key;
  QString title;
  QColor color;  // invalid: the lane has no dot
  int count = 0;
  bool collapsed = false;
  double y = 0;  // top within the lane list
  friend bool operator==(const TimelineHeaderRow&, const TimelineHeaderRow&) = default;
};

// The lanes of the delivered data placed top to bottom: each a header, then (unless collapsed) a band of rows
// between two paddings. Every row is indexed by start and by the latest end so far, so that the tasks of a
// visible span are found by binary search rather than by a walk over the row. A lane is packed again only when
// its tasks moved, came or went since the last build under the same grouping (a task that changed only in what
// its bar shows is swapped into the kept rows): a delivery in which one task moved repacks the lanes it leaves or
// joins, and a pan, a zoom or a scroll packs nothing.
class TimelineLaneLayout {
 public:
  static constexpr double kHeaderHeight = 34;
  static constexpr double kRowHeight = 34;
  static constexpr double kBandPadding = 3;

  // A task of a row in the drawn band, found by its stored times.
  struct PlacedTask {
    const QString* laneKey = nullptr;  // into the layout's placed lanes: valid until the next build or place
    const Todo* todo = nullptr;        // into the layout's lanes: valid until the next build
    double y = 0;                      // the row's top within the lane list
    qint64 startMs = 0;                // the stored times, as milliseconds since the epoch
    qint64 endMs = 0;
  };
  // What a band of the lane list and a span of time hold.
  struct InView {
    std::vector<TimelineHeaderRow> headers;
    std::vector<PlacedTask> tasks;
  };

  // Forms the lanes of `data` under `grouping`, packing only those whose tasks moved, came or went, and notes each
  // project's last status as done. Call place next.
  void build(const TimelineData& data, TimelineGrouping grouping);
  // Places the formed lanes with their titles and dot colours from `data` (the data they were built from).
  void place(const TimelineData& data, const AppLocalizations& texts);
  // Collapses or opens the lane of `key`; takes effect at the next place.
  void toggle(const QString& key);
  // Opens every lane (a new grouping forgets which were collapsed).
  void openAll() { collapsed_.clear(); }

  [[nodiscard]] const std::vector<TimelineLane>& lanes() const { return lanes_; }
  [[nodiscard]] const QSet<std::int64_t>& doneStatusIds() const { return doneStatusIds_; }
  [[nodiscard]] bool isDone(const Todo& todo) const;
  // The placed lanes' full height.
  [[nodiscard]] double height() const { return height_; }
  // The headers of the lanes that reach into [top, bottom] and the tasks of the rows there whose stored times
  // overlap [spanStartMs, spanEndMs), lane by lane, row by row, each row in ascending start.
  [[nodiscard]] InView inView(double top, double bottom, qint64 spanStartMs, qint64 spanEndMs) const;
  // When the last build kept every lane where it was with its rows (no task came, went or moved), the tasks
  // that changed only in what their bars show; none otherwise.
  [[nodiscard]] const std::optional<std::vector<std::int64_t>>& changedInPlace() const { return changedInPlace_; }
  // Builds so far, and lanes packed so far over all builds.
  [[nodiscard]] int buildCount() const { return buildCount_; }
  [[nodiscard]] int packCount() const { return packCount_; }

 private:
  // One row's times, indexed for the visible-span search.
  struct RowTimes {
    std::vector<qint64> starts = {};
    std::vector<qint64> ends = {};
    // The latest end among the row's first i + 1 tasks: never decreases, so it can be searched.
    std::vector<qint64> endsSoFar = {};
  };
  // What a lane of lanes_ was packed from, and its rows' times.
  struct PackedLane {
    std::vector<Todo> tasks;
    std::vector<RowTimes> rows;
  };
  struct PlacedLane {
    QString key;
    QString title;
    QColor color;
    int count = 0;
    double y = 0;
    bool collapsed = false;
    std::size_t lane = 0;  // into lanes_ and packed_
  };

  // Replaces the copy of `todo` in `lane`'s rows (which `packed` indexes), at the same times.
  static void swapInto(TimelineLane& lane, const PackedLane& packed, const Todo& todo);

  std::vector<TimelineLane> lanes_;
  std::vector<PackedLane> packed_;
  std::optional<TimelineGrouping> packedGrouping_;
  int buildCount_ = 0;
  int packCount_ = 0;
  std::vector<PlacedLane> placed_;
  double height_ = 0;
  QSet<std::int64_t> doneStatusIds_;
  QSet<QString> collapsed_;
  std::optional<std::vector<std::int64_t>> changedInPlace_;
};

}  // namespace vellora
