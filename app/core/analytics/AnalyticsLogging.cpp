#include "core/analytics/AnalyticsLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcAnalytics, "vellora.analytics")

}  // namespace vellora
