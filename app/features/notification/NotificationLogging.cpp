/*
 * Defines the one logging category that the reminder code's debug lines use.
 */
#include "features/notification/NotificationLogging.h"

namespace vellora {

Q_LOGGING_CATEGORY(lcNotification, "vellora.notification")

}  // namespace vellora
