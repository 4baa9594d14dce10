#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace vellora::test {

// The freedesktop notification service as a desktop runs it, reduced to recording: every Notify with the
// moment it arrived, and every CloseNotification.
class FakeNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  struct Shown {
    QString appName;
    uint replacesId = 0;
    QString summary;
    QString body;
    qint64 arrivedAtMs = 0;
    uint id = 0;
  };

  std::vector<Shown> shown;
  std::vector<uint> closed;
  // Advertised capabilities; "body-markup" means the server reads markup.
  QStringList capabilities{"body", "body-markup"};

 public slots:
  QStringList GetCapabilities() { return capabilities; }
  uint Notify(const QString& appName, uint replacesId, const QString& /*icon*/, const QString& summary,
              const QString& body, const QStringList& /*actions*/, const QVariantMap& /*hints*/, int /*timeout*/) {
    const uint id = replacesId != 0 ? replacesId : ++lastId_;
    shown.push_back({appName, replacesId, summary, body, QDateTime::currentMSecsSinceEpoch(), id});
    return id;
  }
  void CloseNotification(uint id) { closed.push_back(id); }

 private:
  uint lastId_ = 0;
};

}  // namespace vellora::test
