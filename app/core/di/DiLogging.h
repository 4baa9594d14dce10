#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the provider scopes and the container, under "vellora.di" so that QT_LOGGING_RULES can switch
// them off.
Q_DECLARE_LOGGING_CATEGORY(lcDi)

}  // namespace vellora
