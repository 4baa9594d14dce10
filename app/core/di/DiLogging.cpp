/*
 * Defines the category that the header declares, exactly once.
 */
#include "core/di/DiLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcDi, "vellora.di")

}  // namespace vellora
