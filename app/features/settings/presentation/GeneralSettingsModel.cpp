/*
 * Decides whether the notification and rate rows show, and runs their taps. The notification row
 * follows an asynchronous check that refreshPermission starts, on setup, when the application
 * becomes active and after the permission request. The rate row is read straight from
 * ShowReviewNotifier, whose changes are passed on as rowsChanged. Both rows stay hidden until
 * componentComplete or the setters supply the services.
 */
#include "features/settings/presentation/GeneralSettingsModel.h"

#include <QGuiApplication>

#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/AlertRequestNotification.h"
#include "features/review/notifiers/ReviewNotifier.h"
#include "features/review/notifiers/ShowReviewNotifier.h"
#include "features/settings/notifiers/SettingsProviders.h"

namespace vellora {

namespace {

// The future's value, or `fallback` when it failed.
bool valueOr(QFuture<bool>& done, bool fallback) {
  // result() rethrows the exception stored in a failed future, which is how a failure turns into
  // the fallback.
  try {
    return done.result();
  } catch (...) {
    return fallback;
  }
}

}  // namespace

GeneralSettingsModel::GeneralSettingsModel(QObject* parent) : QObject(parent) {
  // The cast gives null when the application object is not a QGuiApplication or does not exist;
  // then there is no check on activation.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) refreshPermission();
    });
  }
}

void GeneralSettingsModel::componentComplete() {
  SettingsServices* services = settingsServicesOf(this);
  if (services == nullptr) return;
  if (std::shared_ptr<NotificationService> notifications = services->notifications) {
    setPermissionDialog(AlertRequestNotification::dialogOf(notifications));
    // The lambda holds its own shared_ptr, so the service lives at least as long as the stored
    // check.
    setPermissionCheck([notifications] { return notifications->checkPermission(); });
  } else {
    setPermissionCheck({});
  }
  setReview(services->showReview, services->review);
}

void GeneralSettingsModel::setPermissionCheck(PermissionCheck check) {
  checkPermission_ = std::move(check);
  refreshPermission();
}

void GeneralSettingsModel::setReview(ShowReviewNotifier* showReview, ReviewNotifier* review) {
  // Dropping the old connections keeps a replaced notifier from still raising rowsChanged, and
  // keeps setting the same one twice from connecting it twice.
  if (showReview_) disconnect(showReview_, nullptr, this, nullptr);
  showReview_ = showReview;
  review_ = review;
  if (showReview_) connect(showReview_, &ShowReviewNotifier::stateChanged, this, &GeneralSettingsModel::rowsChanged);
  emit rowsChanged();
}

bool GeneralSettingsModel::showRateRow() const { return showReview_ && showReview_->showsRow(); }

void GeneralSettingsModel::setNotificationRow(bool shown) {
  if (shown == showNotificationRow_) return;
  showNotificationRow_ = shown;
  emit rowsChanged();
}

void GeneralSettingsModel::refreshPermission() {
  // Each run takes a new number, so a late answer cannot overwrite a newer one: if run 1 answers
  // after run 2 has started, 1 differs from 2 and the answer is dropped. The number rises even
  // when no check is set, which voids an answer still pending.
  const int generation = ++permissionGeneration_;
  setNotificationRow(false);
  if (!checkPermission_) return;
  checkPermission_().then(this, [this, generation](QFuture<bool> done) {
    if (generation != permissionGeneration_) return;
    // A failed check hides the row, as a permitted one does.
    setNotificationRow(!valueOr(done, true));
  });
}

void GeneralSettingsModel::permissionNotification() {
  if (!checkPermission_) return;
  askForNotifications(checkPermission_, permissionDialog_, this).then(this, [this] { refreshPermission(); });
}

void GeneralSettingsModel::rateApp() {
  if (review_) review_->fetch();
}

}  // namespace vellora
