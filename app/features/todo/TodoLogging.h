#pragma once

#include <QLoggingCategory>

namespace vellora {

// The log lines of the task feature, under "vellora.todo" so that QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcTodo)

}  // namespace vellora
