#include "features/project/ProjectLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcProject, "vellora.project")

}  // namespace vellora
