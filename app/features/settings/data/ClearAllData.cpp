#include "features/settings/data/ClearAllData.h"

#include <QPromise>
#include <exception>
#include <type_traits>
#include <vector>

#include "core/database/AppDatabase.h"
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

QFuture<void> orReady(const std::function<QFuture<void>()>& step) {
  return step ? step() : QtFuture::makeReadyFuture();
}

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
  // The reminders to cancel are those of the tasks about to go; they are cancelled only once the tables are
  // empty, so a failed clear leaves every reminder of the kept tasks in place.
  QFuture<std::vector<std::int64_t>> reminders = database_->run([](DbSession& db) {
    return db.query("SELECT \"id\" FROM \"todos\" WHERE \"notification_at\" IS NOT NULL", {},
                    [](const ResultRow& row) { return row.get<std::int64_t>("id"); });
  });
  andThen(reminders, this, promise, [this, promise](std::vector<std::int64_t> ids) {
    andThen(database_->resetDb(), this, promise, [this, promise, ids = std::move(ids)] {
      for (std::int64_t id : ids) notifications_->cancelNotification(id);
      andThen(orReady(projectSteps_.clearActiveProject), this, promise, [this, promise] {
        andThen(orReady(projectSteps_.reloadProjects), this, promise, [promise] { promise->finish(); });
      });
    });
  });
  return promise->future();
}

}  // namespace vellora
