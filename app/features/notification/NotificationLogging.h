#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the reminders and their notifications, under "vellora.notification" so that QT_LOGGING_RULES can
// switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcNotification)

}  // namespace vellora
