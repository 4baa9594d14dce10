#include "core/startup/AppLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <mutex>

namespace vellora {

namespace {

std::mutex logMutex;
QtMessageHandler forward = nullptr;
std::FILE* logFile = nullptr;

const char* levelName(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return "debug";
    case QtInfoMsg:
      return "info";
    case QtWarningMsg:
      return "warning";
    case QtCriticalMsg:
      return "critical";
    case QtFatalMsg:
      return "fatal";
  }
  return "?";
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QString bounded =
      message.size() <= AppLog::kMaxMessageLength
          ? message
          : message.first(AppLog::kMaxMessageLength) + QStringLiteral("\u2026 (%1 characters)").arg(message.size());
  {
    std::lock_guard lock(logMutex);
    if (logFile != nullptr) {
      const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                              levelName(type) + ' ' + bounded.toUtf8() + '\n';
      std::fwrite(line.constData(), 1, std::size_t(line.size()), logFile);
      std::fflush(logFile);
    }
  }
  if (forward != nullptr) forward(type, context, bounded);
}

}  // namespace

QString AppLog::filePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("vellora.log"));
}

void AppLog::install() {
  std::lock_guard lock(logMutex);
  if (logFile != nullptr) return;
  const QString path = filePath();
  QDir().mkpath(QFileInfo(path).path());
  if (QFileInfo(path).size() > kMaxBytes) {
    QFile::remove(path + QStringLiteral(".1"));
    QFile::rename(path, path + QStringLiteral(".1"));
  }
  logFile = std::fopen(QFile::encodeName(path).constData(), "ae");
  if (logFile == nullptr) return;
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  forward = qInstallMessageHandler(writeMessage);
}

}  // namespace vellora
