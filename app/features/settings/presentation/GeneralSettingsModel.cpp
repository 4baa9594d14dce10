#include "features/settings/presentation/GeneralSettingsModel.h"

#include <QGuiApplication>
#include <exception>

#include "features/home/data/ShellServices.h"

namespace vellora {

namespace {

// The future's value, or `fallback` when it failed.
bool valueOr(QFuture<bool>& done, bool fallback) {
  try {
    return done.result();
  } catch (...) {
    return fallback;
  }
}

}  // namespace

GeneralSettingsModel::GeneralSettingsModel(QObject* parent) : QObject(parent) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) refreshPermission();
    });
  }
}

void GeneralSettingsModel::componentComplete() {
  ShellServices* services = shellServicesOf(this);
  if (services == nullptr) return;
  setPermissionDialog(services->showPermissionDialog);
  setPermissionCheck(services->checkNotificationPermission);
  setReview(services->canReview, services->requestReview);
}

void GeneralSettingsModel::setPermissionCheck(PermissionCheck check) {
  checkPermission_ = std::move(check);
  refreshPermission();
}

void GeneralSettingsModel::setReview(ReviewCheck canReview, ReviewRequest requestReview) {
  canReview_ = std::move(canReview);
  requestReview_ = std::move(requestReview);
  refreshReview();
}

void GeneralSettingsModel::setRows(bool notification, bool rate) {
  if (notification == showNotificationRow_ && rate == showRateRow_) return;
  showNotificationRow_ = notification;
  showRateRow_ = rate;
  emit rowsChanged();
}

void GeneralSettingsModel::refreshPermission() {
  const int generation = ++permissionGeneration_;
  setRows(false, showRateRow_);
  if (!checkPermission_) return;
  checkPermission_().then(this, [this, generation](QFuture<bool> done) {
    if (generation != permissionGeneration_) return;
    // A failed check hides the row, as a permitted one does.
    setRows(!valueOr(done, true), showRateRow_);
  });
}

void GeneralSettingsModel::refreshReview() {
  const int generation = ++reviewGeneration_;
  setRows(showNotificationRow_, false);
  if (!canReview_) return;
  canReview_().then(this, [this, generation](QFuture<bool> done) {
    if (generation == reviewGeneration_) setRows(showNotificationRow_, valueOr(done, false));
  });
}

void GeneralSettingsModel::permissionNotification() {
  if (!checkPermission_) return;
  askForNotifications(checkPermission_, permissionDialog_, this).then(this, [this] { refreshPermission(); });
}

void GeneralSettingsModel::rateApp() {
  if (!requestReview_) return;
  requestReview_().then(this, [this](QFuture<void> done) {
    try {
      done.waitForFinished();
    } catch (const std::exception& error) {
      // The row simply stays hidden after a failed request; the user is not told.
      qWarning("Review request failed: %s", error.what());
    }
    refreshReview();
  });
}

}  // namespace vellora
