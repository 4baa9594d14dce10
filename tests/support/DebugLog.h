#pragma once

#include <QStringList>
#include <QtGlobal>

namespace vellora::test {

// Collects the debug log (every qDebug, qInfo, qWarning) while it lives; one at a time.
class DebugLog {
 public:
  DebugLog() {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines().append(message); });
  }
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;
  ~DebugLog() { qInstallMessageHandler(previous_); }

  static QStringList& lines() {
    static QStringList collected;
    return collected;
  }

 private:
  QtMessageHandler previous_;
};

}  // namespace vellora::test
