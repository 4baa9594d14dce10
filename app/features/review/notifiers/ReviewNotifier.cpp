/*
 * Runs the review request for the settings screen and publishes its progress as a state. fetch
 * moves from loading to success or exception, and the provider at the end builds the notifier
 * around the container's service.
 */
#include "ReviewNotifier.h"

#include <stdexcept>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "features/review/ReviewLogging.h"
#include "features/review/data/ReviewServiceImpl.h"

namespace vellora {

ReviewNotifier::ReviewNotifier(ReviewServiceImpl& service, QObject* parent) : QObject(parent), service_(service) {}

void ReviewNotifier::setState(ReviewState state) {
  state_ = state;
  emit stateChanged();
}

void ReviewNotifier::fetch() {
  setState(ReviewLoadingState{});
  QFuture<void> request;
  // Catches an error thrown by the call itself, before there is a future; later errors arrive in
  // onFailed below.
  try {
    request = service_.requestReview();
  } catch (const std::exception& error) {
    qCDebug(lcReview).noquote() << "The review request failed:" << error.what();
    setState(ReviewExceptionState{});
    return;
  }
  // Success also covers a request that was not allowed, since the service then completes without
  // showing anything.
  request.then(this, [this] { setState(ReviewSuccessState{}); }).onFailed(this, [this](const std::exception& error) {
    qCDebug(lcReview).noquote() << "The review request failed:" << error.what();
    setState(ReviewExceptionState{});
  });
}

ReviewServiceImpl& reviewServiceOf(const RootContainer& container) {
  if (!container.reviewService) throw std::logic_error("The container holds no review service");
  return *container.reviewService;
}

const Provider<ReviewNotifier> reviewNotifierProvider([](ProviderScope& scope) {
  return std::make_shared<ReviewNotifier>(reviewServiceOf(scope.read(dependProvider)));
});

}  // namespace vellora
