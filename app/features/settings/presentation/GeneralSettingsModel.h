#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <functional>

namespace vellora {

class ReviewNotifier;
class ShowReviewNotifier;

// The general section's two conditional rows. The notification row shows only once a permission check has
// completed and found notifications not permitted (hidden while checking and when the check fails); it is checked
// again each time the application becomes active, so a permission granted in the system settings hides it on
// return. The rate row shows only while the review request may be offered (the application's ShowReviewNotifier
// says so); tapping it runs the application's ReviewNotifier, after which the service hides the row.
class GeneralSettingsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

  Q_PROPERTY(bool showNotificationRow READ showNotificationRow NOTIFY rowsChanged)
  Q_PROPERTY(bool showRateRow READ showRateRow NOTIFY rowsChanged)

 public:
  using PermissionCheck = std::function<QFuture<bool>()>;
  using PermissionDialog = std::function<QFuture<void>(QObject* context)>;

  explicit GeneralSettingsModel(QObject* parent = nullptr);

  // For tests and for the services of the screen's scope; each starts a new check.
  void setPermissionCheck(PermissionCheck check);
  void setPermissionDialog(PermissionDialog dialog) { permissionDialog_ = std::move(dialog); }
  void setReview(ShowReviewNotifier* showReview, ReviewNotifier* review);

  [[nodiscard]] bool showNotificationRow() const { return showNotificationRow_; }
  [[nodiscard]] bool showRateRow() const;

  // The notification row's tap: checks the permission, shows the permission dialog when notifications are not
  // permitted, and checks the row again once that is over.
  Q_INVOKABLE void permissionNotification();
  // The rate row's tap: runs the review request.
  Q_INVOKABLE void rateApp();
  // Runs the permission check again (the row hides while it runs).
  Q_INVOKABLE void refreshPermission();

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void rowsChanged();

 private:
  void setNotificationRow(bool shown);

  PermissionCheck checkPermission_;
  PermissionDialog permissionDialog_;
  QPointer<ShowReviewNotifier> showReview_;
  QPointer<ReviewNotifier> review_;
  bool showNotificationRow_ = false;
  // Only the answer of the latest check counts.
  int permissionGeneration_ = 0;
};

}  // namespace vellora
