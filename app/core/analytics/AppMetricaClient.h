#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/analytics/AnalyticsSender.h"

namespace vellora {

struct AppMetricaConfig {
  QString apiKey;  // the service key, a build setting
};

// The AppMetrica client: events are buffered by name and go out as one batch when asked.
class AppMetricaClient {
 public:
  using Clock = std::function<qint64()>;  // milliseconds since the Unix epoch

  explicit AppMetricaClient(std::shared_ptr<AnalyticsSender> sender, Clock clock = {});

  // Fails when the configuration has no key.
  QFuture<void> activate(const AppMetricaConfig& config);
  void reportEvent(const QString& name);
  // Sends the buffer as one batch once activated; events stay buffered when the send fails.
  void sendEventsBuffer();

  [[nodiscard]] qsizetype bufferedEvents() const { return buffer_.size(); }

 private:
  struct Event {
    QString name;
    qint64 at;
  };

  std::shared_ptr<AnalyticsSender> sender_;
  Clock clock_;
  std::optional<AppMetricaConfig> config_;
  std::vector<Event> buffer_;
  bool sending_ = false;
  QObject context_;
};

}  // namespace vellora
