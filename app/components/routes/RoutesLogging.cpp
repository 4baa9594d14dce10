#include "components/routes/RoutesLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcRoutes, "vellora.routes")

}  // namespace vellora
