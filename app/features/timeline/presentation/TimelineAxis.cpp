/*
 * Builds the axis rows of a span: TimelineScale supplies the ticks, and each label is taken from
 * labels_ and formatted only when missing there. Cached text keeps its old language until
 * forgetLabels runs.
 */
#include "features/timeline/presentation/TimelineAxis.h"

#include "core/utils/DateFormats.h"
#include "features/timeline/presentation/TimelineScale.h"

namespace vellora {

std::vector<TimelineTickRow> TimelineAxis::rows(qint64 startMs, qint64 endMs, double pixelsPerDay, const QDate& today) {
  std::vector<TimelineTickRow> rows;
  if (pixelsPerDay > 0) {
    for (const TimelineScale::Tick& tick : TimelineScale::ticks(QDateTime::fromMSecsSinceEpoch(startMs),
                                                                QDateTime::fromMSecsSinceEpoch(endMs), pixelsPerDay)) {
      const qint64 at = tick.time.toMSecsSinceEpoch();
      // The kind in the key keeps an hour text apart from a day text for the same instant. A
      // missing key inserts an empty string, which is filled in place through the reference.
      QString& label = labels_[{at, int(tick.label)}];
      if (label.isEmpty()) {
        // "E d" is a pattern, weekday first in every language; the other two are skeletons, in each locale's order.
        if (tick.label == TimelineScale::TickLabel::weekdayDay)
          label = DateFormats::formatPattern(tick.time, QStringLiteral("E d"));
        else
          label = DateFormats::format(tick.time, tick.label == TimelineScale::TickLabel::hourMinute
                                                     ? QStringLiteral("Hm")
                                                     : QStringLiteral("MMMd"));
      }
      const bool isToday = tick.time.date() == today;
      rows.push_back({.ms = double(at),
                      .label = label,
                      .today = isToday,
                      .midnight = tick.midnight,
                      .bold = isToday && tick.label != TimelineScale::TickLabel::hourMinute});
    }
  }
  // Checked after the loop, so no label reference is still in use; the returned rows hold their
  // own strings.
  if (labels_.size() > 2000) labels_.clear();
  return rows;
}

}  // namespace vellora
