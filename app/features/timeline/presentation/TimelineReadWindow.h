#pragma once

#include <QDateTime>
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "features/timeline/data/TimelineRepository.h"

namespace vellora {

// The part of the read model the timeline watches: buckets of a power of two days at least as long as the
// visible span, the bucket holding the span's start with one bucket either side. Small moves stay inside the
// window, so a pan or a page re-queries only when it leaves the loaded buckets.
class TimelineReadWindow : public QObject {
  Q_OBJECT

 public:
  // What a query reads: (bucket size in days, first day of the bucket in days since the epoch, project id, all
  // projects).
  using Key = std::tuple<int, qint64, std::int64_t, bool>;

  using QObject::QObject;
  ~TimelineReadWindow() override;

  // The key of a span of `days` that starts at `startMs`. The bucket size is part of it: a zoom across a power
  // of two whose new bucket starts on the same day still needs the wider window.
  [[nodiscard]] static Key keyOf(double days, qint64 startMs, std::int64_t projectId, bool allProjects);
  // The times a key's query reads, from the start of the bucket before to the end of the bucket after.
  [[nodiscard]] static std::pair<QDateTime, QDateTime> windowOf(const Key& key);

  // Follows a span: when its key differs from the running one, the running watch ends and, with a repository,
  // a new one starts.
  void follow(TimelineRepository* repository, double days, qint64 startMs, std::int64_t projectId, bool allProjects);
  // The running query's key; none before the first.
  [[nodiscard]] const std::optional<Key>& key() const { return key_; }
  // Moves the last delivery out (none when it was taken already): the watch is this window's alone, so the
  // receiver keeps the data without a copy of thousands of tasks on every change.
  [[nodiscard]] std::optional<TimelineData> take();
  // Queries started so far.
  [[nodiscard]] int queryCount() const { return queryCount_; }

 signals:
  // The running watch delivered the window's data (after each write the read model sees): take() it.
  void delivered();

 private:
  std::optional<Key> key_;
  int queryCount_ = 0;
  std::unique_ptr<TimelineRepository::TimelineWatch> watch_;
};

}  // namespace vellora
