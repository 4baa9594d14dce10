/*
 * Decides from one stored time whether a review may be requested, and renews that time after a
 * request. requestReview passes through canReview and isHide, then calls the platform and finally
 * hide. The steps are chained futures, so an error in one skips those after it unless it is
 * handled on the way.
 */
#include "features/review/data/ReviewServiceImpl.h"

#include <QDateTime>
#include <stdexcept>

#include "core/storage/SecureLocaleStorage.h"
#include "core/utils/Futures.h"
#include "features/review/ReviewLogging.h"

namespace vellora {

namespace {

constexpr qint64 kDayMs = 86'400'000;
// The range of representable dates: 100,000,000 days either side of the epoch.
constexpr qint64 kMaxDateMs = 8'640'000'000'000'000;

}  // namespace

ReviewServiceImpl::ReviewServiceImpl(std::shared_ptr<InAppReview> review, std::shared_ptr<SecureLocaleStorage> secure,
                                     QObject* parent)
    : QObject(parent),
      review_(std::move(review)),
      secure_(std::move(secure)),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  qRegisterMetaType<ReviewRepositoryEvent>();
}

void ReviewServiceImpl::setClock(Clock clock) { clock_ = std::move(clock); }

// With nothing stored the result is false. A request exactly 604,800,000 ms old counts as 7 days,
// which is no longer below kHiddenDays, so the hiding ends then.
QFuture<bool> ReviewServiceImpl::isHide() {
  return secure_->getInt(QString::fromLatin1(kLastRateAttemptKey)).then(this, [this](std::optional<std::int64_t> last) {
    if (!last) return false;
    // Checked before the subtraction, which an extreme stored value could otherwise overflow.
    if (*last > kMaxDateMs || *last < -kMaxDateMs) {
      throw std::runtime_error("The time of the last review request is out of range: " + std::to_string(*last));
    }
    // Whole days, the remainder dropped towards zero: 6 days 23 hours count as 6.
    return (clock_() - *last) / kDayMs < kHiddenDays;
  });
}

QFuture<bool> ReviewServiceImpl::canReview() {
  return isHide()
      .then(this,
            [this](bool hidden) {
              if (hidden) return readyFuture(false);
              // Only a failed availability check turns into false here; a failure in isHide
              // reaches the caller.
              return review_->isAvailable().onFailed([](const std::exception& error) {
                qCDebug(lcReview).noquote() << "Asking for the in-app review failed:" << error.what();
                return false;
              });
            })
      .unwrap();
}

QFuture<void> ReviewServiceImpl::requestReview() {
  return canReview()
      .then(this,
            [this](bool allowed) {
              if (!allowed) return readyFuture();
              // The time is recorded only after the platform's request has completed, so a failed
              // one does not start the seven days.
              return review_->requestReview().then(this, [this] { return hide(); }).unwrap();
            })
      .unwrap();
}

QFuture<void> ReviewServiceImpl::hide() {
  return secure_->setInt(QString::fromLatin1(kLastRateAttemptKey), clock_()).then(this, [this] {
    // Queued, so listeners run from the event loop and not inside this continuation.
    QMetaObject::invokeMethod(
        this, [this] { emit event(ReviewHideEvent{}); }, Qt::QueuedConnection);
  });
}

}  // namespace vellora
