/*
 * Holds the answer to whether a review may be offered and announces each change of it. The
 * constructor ties the service's event signal to fetch, which moves to loading and then, once the
 * answer arrives, to success or exception. showsRow is computed from that state, so the row is
 * hidden while a fetch is under way.
 */
#include "ShowReviewNotifier.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/review/ReviewLogging.h"
#include "features/review/data/ReviewServiceImpl.h"
#include "features/review/notifiers/ReviewNotifier.h"

namespace vellora {

ShowReviewNotifier::ShowReviewNotifier(ReviewServiceImpl& service, QObject* parent)
    : QObject(parent), service_(service) {
  connect(&service_, &ReviewServiceImpl::event, this, [this] { fetch(); });
  fetch();
}

bool ShowReviewNotifier::showsRow() const {
  const auto* success = std::get_if<ShowReviewSuccessState>(&state_);
  return success && success->canReview;
}

void ShowReviewNotifier::setState(ShowReviewState state) {
  state_ = state;
  emit stateChanged();
}

void ShowReviewNotifier::fetch() {
  setState(ShowReviewLoadingState{});
  QFuture<bool> answer;
  // canReview can throw before it returns a future, where onFailed would not see it; this catch
  // leads to the same exception state.
  try {
    answer = service_.canReview();
  } catch (const std::exception& error) {
    qCDebug(lcReview).noquote() << "Asking whether to offer the review failed:" << error.what();
    setState(ShowReviewExceptionState{});
    return;
  }
  // With this as context, both handlers run on the notifier's thread and are dropped if it is
  // destroyed first.
  answer.then(this, [this](bool canReview) { setState(ShowReviewSuccessState{canReview}); })
      .onFailed(this, [this](const std::exception& error) {
        qCDebug(lcReview).noquote() << "Asking whether to offer the review failed:" << error.what();
        setState(ShowReviewExceptionState{});
      });
}

const Provider<ShowReviewNotifier> showReviewNotifierProvider([](ProviderScope& scope) {
  return std::make_shared<ShowReviewNotifier>(reviewServiceOf(scope.read(dependProvider)));
});

}  // namespace vellora
