#pragma once

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>

#include "features/review/data/InAppReview.h"
#include "features/review/data/ReviewRepositoryEvent.h"

namespace vellora {

class SecureLocaleStorage;

// Offers the platform's review request at most once in seven days: the time of the last request is kept in
// the secure store under "last_rate_attempt", as milliseconds since the Unix epoch.
class ReviewServiceImpl : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kLastRateAttemptKey = "last_rate_attempt";
  static constexpr int kHiddenDays = 7;

  // Milliseconds since the Unix epoch.
  using Clock = std::function<qint64()>;

  ReviewServiceImpl(std::shared_ptr<InAppReview> review, std::shared_ptr<SecureLocaleStorage> secure,
                    QObject* parent = nullptr);

  // Replaces the system clock (tests).
  void setClock(Clock clock);

  // Whether a request was made fewer than seven whole days ago (a stored time in the future counts as recent).
  // Fails when the stored time lies outside the range of dates.
  QFuture<bool> isHide();
  // Whether the "Rate this app" row may be offered: not hidden, and the platform has a review request (a
  // failed answer counts as none).
  QFuture<bool> canReview();
  // Shows the platform's request when canReview allows it, then records it (hide); otherwise does nothing.
  QFuture<void> requestReview();
  // Records now as the last request, then announces ReviewHideEvent.
  QFuture<void> hide();

 signals:
  // Delivered queued, after the write.
  void event(const vellora::ReviewRepositoryEvent& event);

 private:
  std::shared_ptr<InAppReview> review_;
  std::shared_ptr<SecureLocaleStorage> secure_;
  Clock clock_;
};

}  // namespace vellora
