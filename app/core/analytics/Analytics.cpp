#include "core/analytics/Analytics.h"

#include "core/analytics/AmplitudeAnalytics.h"
#include "core/analytics/AppMetricaAnalytics.h"
#include "core/analytics/MultiAnalytics.h"

namespace vellora {

AnalyticsSettings analyticsSettingsForBuild() {
  return {VELLORA_ANALYTICS_ENABLED != 0, QStringLiteral(VELLORA_APPMETRICA_KEY),
          QStringLiteral(VELLORA_AMPLITUDE_KEY)};
}

std::unique_ptr<BaseAnalytics> createAnalytics(const AnalyticsSettings& settings,
                                               std::shared_ptr<AnalyticsSender> sender) {
  if (!settings.enabled || !sender) return std::make_unique<NoOtpAnalytics>();
  std::vector<std::unique_ptr<BaseAnalytics>> members;
  members.push_back(std::make_unique<AppMetricaAnalytics>(std::make_unique<AppMetricaClient>(sender),
                                                          AppMetricaConfig{settings.appMetricaKey}));
  AmplitudeConfig amplitude;
  amplitude.apiKey = settings.amplitudeKey;
  members.push_back(std::make_unique<AmplitudeAnalytics>(std::make_unique<AmplitudeClient>(amplitude, sender)));
  return std::make_unique<MultiAnalytics>(std::move(members));
}

BaseAnalytics& analytics() {
  static const std::unique_ptr<BaseAnalytics> facade = createAnalytics(analyticsSettingsForBuild(), nullptr);
  return *facade;
}

}  // namespace vellora
