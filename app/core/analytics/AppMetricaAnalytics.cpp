#include "core/analytics/AppMetricaAnalytics.h"

namespace vellora {

AppMetricaAnalytics::AppMetricaAnalytics(std::unique_ptr<AppMetricaClient> client, AppMetricaConfig config,
                                         std::chrono::milliseconds sendInterval)
    : BaseAnalytics(sendInterval), client_(std::move(client)), config_(std::move(config)) {}

QFuture<void> AppMetricaAnalytics::initialize() {
  return client_->activate(config_).then(context(), [this] { (void)BaseAnalytics::initialize(); });
}

}  // namespace vellora
