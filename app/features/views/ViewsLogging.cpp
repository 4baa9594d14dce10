/*
 * Defines the category object that the lcViews log lines go through.
 */
#include "features/views/ViewsLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcViews, "vellora.views")

}  // namespace vellora
