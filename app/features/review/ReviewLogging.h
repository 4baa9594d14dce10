#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the in-app review, under "vellora.review" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcReview)

}  // namespace vellora
