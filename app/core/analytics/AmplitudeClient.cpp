#include "core/analytics/AmplitudeClient.h"

#include <QDateTime>
#include <QPromise>
#include <nlohmann/json.hpp>

#include "core/analytics/AnalyticsLogging.h"

namespace vellora {

AmplitudeClient::AmplitudeClient(AmplitudeConfig config, std::shared_ptr<AnalyticsSender> sender, Clock clock)
    : config_(std::move(config)),
      sender_(std::move(sender)),
      clock_(clock ? std::move(clock) : Clock(&QDateTime::currentMSecsSinceEpoch)) {
  timer_.setInterval(config_.flushIntervalMillis);
  QObject::connect(&timer_, &QTimer::timeout, &context_, [this] { flush(); });
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  built_ = promise->future();
  QMetaObject::invokeMethod(
      &context_,
      [this, promise] {
        timer_.start();
        promise->finish();
      },
      Qt::QueuedConnection);
}

void AmplitudeClient::track(const QString& eventType) {
  queue_.push_back({eventType, clock_()});
  if (qsizetype(queue_.size()) >= config_.flushQueueSize) flush();
}

void AmplitudeClient::flush() {
  if (sending_ || queue_.empty()) return;
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const Event& event : queue_) events.push_back({{"event_type", event.type.toStdString()}, {"time", event.at}});
  const nlohmann::ordered_json body{{"api_key", config_.apiKey.toStdString()}, {"events", events}};
  const std::size_t sent = queue_.size();
  const auto forget = [this, sent] {
    queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(sent));
    failedAttempts_ = 0;
  };
  sending_ = true;
  sender_->send({QStringLiteral("amplitude"), QByteArray::fromStdString(body.dump())})
      .then(&context_, forget)
      .onFailed(&context_,
                [this, forget] {
                  if (++failedAttempts_ > config_.flushMaxRetries) {
                    qCDebug(lcAnalytics) << "Amplitude: dropped events after" << config_.flushMaxRetries
                                         << "failed retries";
                    forget();
                  }
                })
      .then(&context_, [this] { sending_ = false; });
}

}  // namespace vellora
