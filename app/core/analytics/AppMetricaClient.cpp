#include "core/analytics/AppMetricaClient.h"

#include <QDateTime>
#include <QFuture>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/utils/Futures.h"

namespace vellora {

AppMetricaClient::AppMetricaClient(std::shared_ptr<AnalyticsSender> sender, Clock clock)
    : sender_(std::move(sender)), clock_(clock ? std::move(clock) : Clock(&QDateTime::currentMSecsSinceEpoch)) {}

QFuture<void> AppMetricaClient::activate(const AppMetricaConfig& config) {
  if (config.apiKey.isEmpty()) {
    return failedFuture(std::invalid_argument("AppMetrica cannot start without its service key"));
  }
  config_ = config;
  return readyFuture();
}

void AppMetricaClient::reportEvent(const QString& name) { buffer_.push_back({name, clock_()}); }

void AppMetricaClient::sendEventsBuffer() {
  if (!config_ || sending_ || buffer_.empty()) return;
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const Event& event : buffer_) events.push_back({{"name", event.name.toStdString()}, {"timestamp", event.at}});
  const nlohmann::ordered_json body{{"api_key", config_->apiKey.toStdString()}, {"events", events}};
  const std::size_t sent = buffer_.size();
  sending_ = true;
  sender_->send({QStringLiteral("appmetrica"), QByteArray::fromStdString(body.dump())})
      .then(&context_, [this, sent] { buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(sent)); })
      .onFailed(&context_, [] {})
      .then(&context_, [this] { sending_ = false; });
}

}  // namespace vellora
