#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the AI feature (models, chats, parsing and dictation), under "vellora.ai" so that QT_LOGGING_RULES
// can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcAi)

}  // namespace vellora
