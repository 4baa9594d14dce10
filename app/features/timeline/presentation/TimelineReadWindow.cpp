/*
 * Turns the timeline's visible span into a running database query over whole day buckets. Calls to
 * follow() compare the span's key with the last one and replace the watch on a difference; the
 * watch then announces results through delivered(), and take() hands them over.
 */
#include "features/timeline/presentation/TimelineReadWindow.h"

#include <cmath>

#include "features/timeline/TimelineLogging.h"
#include "features/timeline/presentation/TimelineScale.h"

namespace vellora {

using TimelineScale::kDayMs;

TimelineReadWindow::~TimelineReadWindow() = default;

TimelineReadWindow::Key TimelineReadWindow::keyOf(double days, qint64 startMs, std::int64_t projectId,
                                                  bool allProjects) {
  // Seven days from day 20005 give d = 8 and f = 2500, so the bucket starts on day 20000 and
  // windowOf() reads days 19992 to 20016. The floor keeps times before the epoch in the right
  // bucket.
  const int d = TimelineScale::bucketDays(days);
  const auto f = qint64(std::floor(double(startMs) / double(kDayMs) / d));
  return {d, d * f, projectId, allProjects};
}

std::pair<QDateTime, QDateTime> TimelineReadWindow::windowOf(const Key& key) {
  const qint64 d = std::get<0>(key);
  const qint64 first = std::get<1>(key);
  return {QDateTime::fromMSecsSinceEpoch((first - d) * kDayMs),
          QDateTime::fromMSecsSinceEpoch((first + 2 * d) * kDayMs)};
}

void TimelineReadWindow::follow(TimelineRepository* repository, double days, qint64 startMs, std::int64_t projectId,
                                bool allProjects) {
  const Key key = keyOf(days, startMs, projectId, allProjects);
  if (key == key_) return;
  key_ = key;
  ++queryCount_;
  watch_.reset();
  if (repository == nullptr) return;
  const auto [from, to] = windowOf(key);
  watch_ = repository->watch(std::get<3>(key), from, projectId, to);
  TimelineRepository::TimelineWatch* watch = watch_.get();
  connect(watch, &WatchBase::resultReady, this, [this, watch] {
    // A signal from a replaced watch must not announce data that take() would look for in the new
    // one.
    if (watch == watch_.get() && watch->value()) emit delivered();
  });
  // The page keeps the last data it had.
  connect(watch, &WatchBase::errorOccurred, this,
          [](const QString& message) { qCDebug(lcTimeline).noquote() << "Timeline query failed:" << message; });
}

std::optional<TimelineData> TimelineReadWindow::take() {
  if (!watch_) return std::nullopt;
  return watch_->take();
}

}  // namespace vellora
