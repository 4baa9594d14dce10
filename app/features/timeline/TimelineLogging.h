#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the timeline, under "vellora.timeline" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcTimeline)

}  // namespace vellora
