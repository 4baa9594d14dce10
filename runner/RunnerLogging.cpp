#include "RunnerLogging.h"

namespace vellora::runner {

Q_LOGGING_CATEGORY(lcRunner, "vellora.runner")

}  // namespace vellora::runner
