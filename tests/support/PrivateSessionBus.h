#pragma once

#include <QProcess>
#include <QString>

namespace vellora::test {

// A D-Bus session bus of the test's own: a dbus-daemon started for the test and ended with it. It becomes the
// process's session bus, so it must exist before anything connects to the session bus.
class PrivateSessionBus {
 public:
  PrivateSessionBus() {
    daemon_.setProgram("dbus-daemon");
    daemon_.setArguments({"--session", "--nofork", "--print-address=1"});
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) return;
    while (address_.isEmpty() && daemon_.waitForReadyRead(5000)) {
      address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    if (!address_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
  }
  ~PrivateSessionBus() {
    daemon_.terminate();
    daemon_.waitForFinished(5000);
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  [[nodiscard]] const QString& address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

}  // namespace vellora::test
