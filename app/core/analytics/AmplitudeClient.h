#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/analytics/AnalyticsSender.h"

namespace vellora {

struct AmplitudeConfig {
  QString apiKey;           // the service key, a build setting
  int flushQueueSize = 30;  // a queue this long is sent at once
  int flushIntervalMillis = 30000;
  int flushMaxRetries = 5;  // failed sends of one batch retried this often, then dropped
  QString serverZone = QStringLiteral("US");
};

// The Amplitude client: it builds itself when created, queues tracked events and flushes them in batches.
class AmplitudeClient {
 public:
  using Clock = std::function<qint64()>;  // milliseconds since the Unix epoch

  AmplitudeClient(AmplitudeConfig config, std::shared_ptr<AnalyticsSender> sender, Clock clock = {});

  // Completes once the client has built itself (on the first turn of the event loop after construction).
  [[nodiscard]] QFuture<void> isBuilt() const { return built_; }
  void track(const QString& eventType);
  // Sends the queue as one batch; a batch that failed more than flushMaxRetries times is dropped.
  void flush();

  [[nodiscard]] const AmplitudeConfig& configuration() const { return config_; }
  [[nodiscard]] qsizetype queuedEvents() const { return qsizetype(queue_.size()); }
  [[nodiscard]] int flushIntervalTimerMs() const { return timer_.interval(); }

 private:
  struct Event {
    QString type;
    qint64 at;
  };

  AmplitudeConfig config_;
  std::shared_ptr<AnalyticsSender> sender_;
  Clock clock_;
  std::vector<Event> queue_;
  int failedAttempts_ = 0;
  bool sending_ = false;
  QFuture<void> built_;
  QTimer timer_;
  QObject context_;
};

}  // namespace vellora
