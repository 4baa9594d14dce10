#pragma once

#include <QFuture>

namespace vellora {

// The platform's in-app review request (a store's "rate this app" sheet).
class InAppReview {
 public:
  virtual ~InAppReview() = default;

  // Whether a review request can be shown on this system now.
  virtual QFuture<bool> isAvailable() = 0;
  // Shows the review request; completes when the platform has returned.
  virtual QFuture<void> requestReview() = 0;
};

}  // namespace vellora
