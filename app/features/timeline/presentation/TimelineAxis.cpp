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
      QString& label = labels_[{at, int(tick.label)}];
      if (label.isEmpty()) {
        const char* skeleton = tick.label == TimelineScale::TickLabel::hourMinute ? "Hm"
                               : tick.label == TimelineScale::TickLabel::monthDay ? "MMMd"
                                                                                  : "E d";
        label = DateFormats::format(tick.time, QString::fromLatin1(skeleton));
      }
      const bool isToday = tick.time.date() == today;
      rows.push_back({.ms = double(at),
                      .label = label,
                      .today = isToday,
                      .midnight = tick.midnight,
                      .bold = isToday && tick.label != TimelineScale::TickLabel::hourMinute});
    }
  }
  if (labels_.size() > 2000) labels_.clear();
  return rows;
}

}  // namespace vellora
