#include "features/review/data/LinuxInAppReview.h"

namespace vellora {

QFuture<bool> LinuxInAppReview::isAvailable() { return QtFuture::makeReadyFuture(false); }

QFuture<void> LinuxInAppReview::requestReview() { return QtFuture::makeReadyFuture(); }

}  // namespace vellora
