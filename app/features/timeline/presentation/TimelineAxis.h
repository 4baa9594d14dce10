#pragma once

#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <vector>

namespace vellora {

// An axis label and grid line.
struct TimelineTickRow {
  double ms = 0;
  QString label;
  bool today = false;
  bool midnight = false;
  bool bold = false;
  friend bool operator==(const TimelineTickRow&, const TimelineTickRow&) = default;
};

// The time axis as drawn: the ticks of a span (TimelineScale::ticks) with their labels written in the formatting
// locale, today's in bold unless it is an hour. Labels are kept once written, since a pan or zoom writes the
// same ones again; forget them when the language changes.
class TimelineAxis {
 public:
  // The ticks of [startMs, endMs) at `pixelsPerDay`; none while the area has no width.
  [[nodiscard]] std::vector<TimelineTickRow> rows(qint64 startMs, qint64 endMs, double pixelsPerDay,
                                                  const QDate& today);
  void forgetLabels() { labels_.clear(); }

 private:
  // Labels already written, by time and kind.
  QHash<QPair<qint64, int>, QString> labels_;
};

}  // namespace vellora
