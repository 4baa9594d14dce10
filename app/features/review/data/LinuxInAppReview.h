#pragma once

#include "features/review/data/InAppReview.h"

namespace vellora {

// A Linux desktop has no application store with a review request: never available, and a request opens nothing.
class LinuxInAppReview final : public InAppReview {
 public:
  QFuture<bool> isAvailable() override;
  QFuture<void> requestReview() override;
};

}  // namespace vellora
