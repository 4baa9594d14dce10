#pragma once

#include <memory>

#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/BaseAnalytics.h"

namespace vellora {

// How a build sets analytics up: whether it is on, and the two service keys. All three are build settings
// (VELLORA_ANALYTICS, VELLORA_APPMETRICA_KEY, VELLORA_AMPLITUDE_KEY); the desktop build leaves analytics off.
struct AnalyticsSettings {
  bool enabled = false;
  QString appMetricaKey;
  QString amplitudeKey;
};

[[nodiscard]] AnalyticsSettings analyticsSettingsForBuild();

// The facade for these settings: NoOtpAnalytics unless analytics is on and a transport is given, else
// MultiAnalytics over AppMetricaAnalytics and AmplitudeAnalytics, in this order.
[[nodiscard]] std::unique_ptr<BaseAnalytics> createAnalytics(const AnalyticsSettings& settings,
                                                             std::shared_ptr<AnalyticsSender> sender);

// The application's one facade, made from the build's settings on first use and kept for the whole run. This
// build ships no transport, so it is always the no-op facade.
BaseAnalytics& analytics();

}  // namespace vellora
