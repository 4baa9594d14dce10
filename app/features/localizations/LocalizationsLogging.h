#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of locale selection and the message tables, under "vellora.localizations" so that QT_LOGGING_RULES can
// switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcLocalizations)

}  // namespace vellora
