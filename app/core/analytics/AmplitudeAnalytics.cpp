#include "core/analytics/AmplitudeAnalytics.h"

namespace vellora {

AmplitudeAnalytics::AmplitudeAnalytics(std::unique_ptr<AmplitudeClient> client, std::chrono::milliseconds sendInterval)
    : BaseAnalytics(sendInterval), client_(std::move(client)) {}

QFuture<void> AmplitudeAnalytics::initialize() {
  return client_->isBuilt().then(context(), [this] { (void)BaseAnalytics::initialize(); });
}

}  // namespace vellora
