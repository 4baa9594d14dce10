#pragma once

#include "core/analytics/AmplitudeClient.h"
#include "core/analytics/BaseAnalytics.h"

namespace vellora {

// The facade over one Amplitude client, which starts building itself when it is handed over.
class AmplitudeAnalytics final : public BaseAnalytics {
 public:
  explicit AmplitudeAnalytics(std::unique_ptr<AmplitudeClient> client,
                              std::chrono::milliseconds sendInterval = kSendInterval);

  // Waits for the client to be built, then starts the periodic send.
  QFuture<void> initialize() override;
  void logEvent(const QString& name) override { client_->track(name); }
  void sendToServer() override { client_->flush(); }
  [[nodiscard]] QString className() const override { return QStringLiteral("AmplitudeAnalytics"); }

  [[nodiscard]] const AmplitudeClient& client() const { return *client_; }

 private:
  std::unique_ptr<AmplitudeClient> client_;
};

}  // namespace vellora
