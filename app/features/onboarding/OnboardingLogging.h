#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the onboarding, under "vellora.onboarding" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcOnboarding)

}  // namespace vellora
