#include "features/settings/data/ClearAllData.h"

#include <QPromise>
#include <exception>
#include <type_traits>

#include "core/database/AppDatabase.h"
#include "core/utils/Futures.h"
#include "features/notification/data/NotificationService.h"

namespace vellora {

namespace {

using Promise = std::shared_ptr<QPromise<void>>;

void fail(const Promise& promise, std::exception_ptr error) {
  promise->setException(error);
  promise->finish();
}

// Runs `next` with the value of `future` on the UI thread, or fails `promise` with its error.
template <class T, class F>
void andThen(QFuture<T> future, QObject* context, Promise promise, F next) {
  future.then(context, [promise, next = std::move(next)](QFuture<T> done) mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        done.waitForFinished();
        next();
      } else {
        next(done.result());
      }
    } catch (...) {
      fail(promise, std::current_exception());
    }
  });
}

QFuture<void> orReady(const std::function<QFuture<void>()>& step) { return step ? step() : readyFuture(); }

}  // namespace

ClearAllData::ClearAllData(std::shared_ptr<AppDatabase> database, std::shared_ptr<NotificationService> notifications,
                           ProjectSteps projectSteps, QObject* parent)
    : QObject(parent),
      database_(std::move(database)),
      notifications_(std::move(notifications)),
      projectSteps_(std::move(projectSteps)) {}

QFuture<void> ClearAllData::run() {
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  // Reminders go only once the tables are empty, so a failed clear leaves every reminder of the kept tasks.
  andThen(database_->resetDb(), this, promise, [this, promise] {
    andThen(notifications_->cancelAllNotifications(), this, promise, [this, promise] {
      andThen(orReady(projectSteps_.clearActiveProject), this, promise, [this, promise] {
        andThen(orReady(projectSteps_.reloadProjects), this, promise, [promise] { promise->finish(); });
      });
    });
  });
  return promise->future();
}

}  // namespace vellora
