#pragma once

#include "core/analytics/AppMetricaClient.h"
#include "core/analytics/BaseAnalytics.h"

namespace vellora {

// The facade over the AppMetrica client.
class AppMetricaAnalytics final : public BaseAnalytics {
 public:
  AppMetricaAnalytics(std::unique_ptr<AppMetricaClient> client, AppMetricaConfig config,
                      std::chrono::milliseconds sendInterval = kSendInterval);

  // Activates the client, then starts the periodic send.
  QFuture<void> initialize() override;
  void logEvent(const QString& name) override { client_->reportEvent(name); }
  void sendToServer() override { client_->sendEventsBuffer(); }
  [[nodiscard]] QString className() const override { return QStringLiteral("AppMetricaAnalytics"); }

 private:
  std::unique_ptr<AppMetricaClient> client_;
  AppMetricaConfig config_;
};

}  // namespace vellora
