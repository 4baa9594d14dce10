#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

#include "DebugLog.h"
#include "TestHelpers.h"
#include "core/startup/AppLog.h"
#include "core/startup/McpServerStart.h"
#include "core/utils/Futures.h"
#include "features/mcp/McpLogging.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/notification/data/NotificationService.h"

using namespace vellora;
using vellora::test::DebugLog;

namespace {

// Puts the rules back as the environment gave them, also when a check fails.
struct FilterRules {
  explicit FilterRules(const QString& rules) { QLoggingCategory::setFilterRules(rules); }
  ~FilterRules() { QLoggingCategory::setFilterRules(QString()); }
  FilterRules(const FilterRules&) = delete;
  FilterRules& operator=(const FilterRules&) = delete;
};

// One debug line of the MCP endpoint's and two of the reminders', as the program writes them.
void logAnMcpAndANotificationLine() {
  const auto start =
      failedFuture<std::shared_ptr<PathwiseMcpServer>>(std::make_exception_ptr(std::runtime_error("taken")));
  test::await(serverOrNone(start));
  NotificationService::notificationTapBackground({"open", "7"});
}

TEST(AppLogCategoryTest, ARuleOfQtLoggingRulesSwitchesOffTheLinesOfItsFeaturesOnly) {
  const QStringList mcp{"MCP server not started: taken"};
  const QStringList notification{"Notification tapped, action: open", "Notification tapped, payload: 7"};
  struct Case {
    const char* rules;
    QStringList lines;
  };
  const Case cases[] = {
      {"", mcp + notification},
      {"vellora.mcp.debug=false", notification},
      {"vellora.notification=false", mcp},
      {"vellora.mcp.warning=false", mcp + notification},  // the MCP line is a debug line
      {"vellora.*=false", {}},
  };
  for (const Case& c : cases) {
    DebugLog log;
    {
      FilterRules rules(c.rules);
      logAnMcpAndANotificationLine();
    }
    EXPECT_EQ(DebugLog::lines(), c.lines) << c.rules;
  }
}

// What AppLog hands on to the handler it replaced (Qt's, which writes standard error, in the program).
struct Forwarded {
  QString category;
  QString message;
  bool operator==(const Forwarded&) const = default;
};
std::vector<Forwarded>& forwarded() {
  static std::vector<Forwarded> messages;
  return messages;
}

// The handler stays installed for the rest of this program.
TEST(AppLogCategoryTest, ALineOfACategoryReadsAsBeforeInTheFileAndOnStandardError) {
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  qunsetenv("QT_MESSAGE_PATTERN");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
    forwarded().push_back({QString::fromUtf8(context.category), message});
  });
  AppLog::install();
  qCDebug(lcMcp).noquote() << "MCP server not started: taken";
  const QLoggingCategory qml("qml");
  qCWarning(qml).noquote() << "from QML";
  qDebug() << "uncategorized";

  QFile file(AppLog::filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_EQ(lines.size(), 4);  // three lines and the end
  EXPECT_TRUE(lines[0].endsWith(" debug MCP server not started: taken")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(" warning from QML")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].endsWith(" debug uncategorized")) << lines[2].toStdString();
  // Qt's default pattern writes a category other than "default" before the message: ours is left out, the
  // categories of Qt's own lines stay.
  EXPECT_EQ(forwarded(),
            (std::vector<Forwarded>{
                {"default", "MCP server not started: taken"}, {"qml", "from QML"}, {"default", "uncategorized"}}));
}

}  // namespace
