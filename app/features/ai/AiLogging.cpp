#include "features/ai/AiLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcAi, "vellora.ai")

}  // namespace vellora
