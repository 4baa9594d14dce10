/*
 * Defines the logging category that code including the header logs to.
 */
#include "features/todo/TodoLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcTodo, "vellora.todo")

}  // namespace vellora
