#include "core/storage/StorageLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcStorage, "vellora.storage")

}  // namespace vellora
