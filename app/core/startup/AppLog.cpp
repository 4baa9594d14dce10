#include "core/startup/AppLog.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/startup/RollingLogFile.h"

namespace vellora {

namespace {

std::mutex logMutex;
bool installed = false;
QtMessageHandler forward = nullptr;
// Whether our own categories are kept off standard error (see writeMessage).
bool plainStandardError = false;
// Never deleted: messages may still come from other objects' destructors at exit. Every line is flushed.
RollingLogFile* logFile = nullptr;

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
  const QString line = AppLog::oneLine(message);
  {
    std::lock_guard lock(logMutex);
    if (logFile != nullptr) {
      logFile->write(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + levelName(type) + ' ' +
                     line.toUtf8() + '\n');
    }
  }
  if (forward == nullptr) return;
  // Our categories are there so that QT_LOGGING_RULES can switch a feature's lines off. Standard error keeps the
  // lines as they read without them, where Qt's default pattern would put "vellora.mcp: " before each; a
  // QT_MESSAGE_PATTERN of the user's own gets the real category.
  if (plainStandardError && context.category != nullptr && std::strncmp(context.category, "vellora.", 8) == 0) {
    const QMessageLogContext uncategorized(context.file, context.line, context.function, "default");
    forward(type, uncategorized, line);
  } else {
    forward(type, context, line);
  }
}

bool isLineBreakOrControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

}  // namespace

QString AppLog::filePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("vellora.log"));
}

QString AppLog::oneLine(const QString& message) {
  qsizetype shown = std::min(message.size(), kMaxMessageLength);
  // Never half of a surrogate pair.
  if (shown < message.size() && shown > 0 && message.at(shown - 1).isHighSurrogate()) --shown;
  QString line;
  line.reserve(shown + 16);
  for (qsizetype i = 0; i < shown; ++i) {
    const char16_t c = message.at(i).unicode();
    if (c == u'\\') {
      line += QLatin1String("\\\\");
    } else if (!isLineBreakOrControl(c)) {
      line += QChar(c);
    } else if (c == u'\n') {
      line += QLatin1String("\\n");
    } else if (c == u'\r') {
      line += QLatin1String("\\r");
    } else if (c == u'\t') {
      line += QLatin1String("\\t");
    } else if (c <= 0x7F) {
      line += QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
    } else {
      line += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
  }
  if (shown < message.size()) line += QStringLiteral("\u2026 (%1 characters)").arg(message.size());
  return line;
}

void AppLog::install() {
  std::lock_guard lock(logMutex);
  if (installed) return;
  installed = true;
  auto file = std::make_unique<RollingLogFile>(filePath(), kMaxBytes);
  if (file->open()) logFile = file.release();
  plainStandardError = qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN");
  forward = qInstallMessageHandler(writeMessage);
}

}  // namespace vellora
