/*
 * Defines the logging category under which the onboarding code writes its warnings.
 */
#include "features/onboarding/OnboardingLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcOnboarding, "vellora.onboarding")

}  // namespace vellora
