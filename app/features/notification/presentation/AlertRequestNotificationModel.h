#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace vellora {

class NotificationService;

// What the permission dialog does. "Don't Allow" closes it; "Allow" opens the system's notification settings
// of the application and closes the dialog once that request has returned, if it is still shown; a failed
// request leaves it open (the failure goes to the debug log).
class AlertRequestNotificationModel : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // While the "Allow" request runs.
  Q_PROPERTY(bool requesting READ requesting NOTIFY requestingChanged)
  // Until the dialog closes.
  Q_PROPERTY(bool open READ isOpen NOTIFY closed)

 public:
  explicit AlertRequestNotificationModel(QObject* parent = nullptr);

  // The service outlives the dialog.
  void setNotificationService(NotificationService* service) { service_ = service; }

  [[nodiscard]] bool requesting() const { return requesting_; }
  [[nodiscard]] bool isOpen() const { return open_; }

  Q_INVOKABLE void allow();
  Q_INVOKABLE void dontAllow();

 signals:
  void requestingChanged();
  // Once.
  void closed();

 private:
  void close();

  NotificationService* service_ = nullptr;
  bool requesting_ = false;
  bool open_ = true;
};

}  // namespace vellora
