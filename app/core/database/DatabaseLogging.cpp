/*
 * Holds the single definition of the logging category its header declares.
 */
#include "core/database/DatabaseLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcDatabase, "vellora.database")

}  // namespace vellora
