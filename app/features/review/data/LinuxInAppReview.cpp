/*
 * Gives fixed answers without doing any work: no review is available, and a request simply
 * completes.
 */
#include "features/review/data/LinuxInAppReview.h"

#include "core/utils/Futures.h"

namespace vellora {

QFuture<bool> LinuxInAppReview::isAvailable() { return readyFuture(false); }

QFuture<void> LinuxInAppReview::requestReview() { return readyFuture(); }

}  // namespace vellora
