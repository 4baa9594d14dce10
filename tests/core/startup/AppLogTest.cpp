/*
 * Checks how a log message becomes one bounded line, how the log file stays under its size, and
 * both together through the installed message handler. AppLog::oneLine is tested as a plain
 * function, RollingLogFile on a temporary folder with a small cap. The last test goes through Qt's
 * logging calls instead and reads the file back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/startup/AppLog.h"
#include "core/startup/RollingLogFile.h"

using namespace vellora;

namespace {

// A missing file and an empty one look the same here, so checks that depend on the difference ask
// for the file's existence.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AppLogTest, EveryMessageIsOneLineWithItsControlCharactersVisible) {
  struct Case {
    const char* name;
    QString message;
    QString line;
  };
  const Case cases[] = {
      {"plain text", QStringLiteral("Tâche ✓ 😀"), QStringLiteral("Tâche ✓ 😀")},
      {"a forged line", "title\n2026-01-01T00:00:00.000 warning forged",
       R"(title\n2026-01-01T00:00:00.000 warning forged)"},
      {"carriage return and tab", "a\rb\tc", R"(a\rb\tc)"},
      {"terminal escape", "\x1b[2J\x1b]0;owned\x07", R"(\x1b[2J\x1b]0;owned\x07)"},
      {"other controls and DEL", QString::fromLatin1("\x01\x1f\x7f", 3) + QChar(0), R"(\x01\x1f\x7f\x00)"},
      {"C1 controls and Unicode line breaks", QStringLiteral("a\u0085b\u009bc\u2028d\u2029e"),
       R"(a\u0085b\u009bc\u2028d\u2029e)"},
      // An escape in the text itself cannot pass for one the log wrote.
      {"backslash", R"(C:\new)", R"(C:\\new)"},
  };
  // Expected lines are raw strings: R"(a\rb)" holds a backslash and an r, not a carriage return.
  for (const Case& c : cases) EXPECT_EQ(AppLog::oneLine(c.message), c.line) << c.name;
}

TEST(AppLogTest, ALongMessageIsCutWithItsLengthAndNeverInsideACharacter) {
  const QString plain(AppLog::kMaxMessageLength + 10, QChar('x'));
  // The number is the length before the cut, ten more than the characters kept.
  EXPECT_EQ(AppLog::oneLine(plain), QString(AppLog::kMaxMessageLength, QChar('x')) +
                                        QStringLiteral("\u2026 (%1 characters)").arg(plain.size()));

  // A surrogate pair that straddles the cut goes whole.
  const QString straddling = QString(AppLog::kMaxMessageLength - 1, QChar('x')) + QStringLiteral("😀 tail");
  // The emoji takes two UTF-16 units, the first of them the last one within the limit. Cutting
  // exactly there would leave half a character, so one unit fewer is kept.
  const QString line = AppLog::oneLine(straddling);
  EXPECT_TRUE(line.startsWith(QString(AppLog::kMaxMessageLength - 1, QChar('x')) + QStringLiteral("\u2026")))
      << line.right(40).toStdString();
}

class RollingLogFileTest : public ::testing::Test {
 protected:
  static constexpr qint64 kCap = 1000;
  QTemporaryDir dir;
  // The folder "logs" does not exist yet, so open() has to create it. The members are initialised
  // in this order, each from the one before, and must not be rearranged.
  QString path = dir.filePath("logs/app.log");
  QString previous = RollingLogFile::previousPath(path);
};

TEST_F(RollingLogFileTest, ALongRunKeepsTheFileAndItsOneOlderCopyUnderTheCapWithTheNewestLinesWhole) {
  RollingLogFile log(path, kCap);
  ASSERT_TRUE(log.open());
  QByteArray written;
  for (int i = 0; i < 500; ++i) {
    // Lines of 8 to 46 bytes, so that rolls fall at varying fill levels; the run writes 13,719
    // bytes, more than 13 times the cap.
    const QByteArray line = "line " + QByteArray::number(i) + ' ' + QByteArray(i % 37, '.') + '\n';
    log.write(line);
    written += line;
    ASSERT_LE(QFileInfo(path).size(), kCap) << i;
    ASSERT_LE(QFileInfo(previous).size(), kCap) << i;
  }
  EXPECT_FALSE(QFile::exists(path + ".2"));
  // The older copy and the file are the run's last lines, in order, none cut or lost at the roll.
  const QByteArray kept = contents(previous) + contents(path);
  // More than one file may hold, so the older copy really carries lines as well.
  EXPECT_GT(kept.size(), kCap);
  EXPECT_TRUE(written.endsWith(kept));
  EXPECT_TRUE(kept.startsWith("line "));
  // Only the user may read the log (group and others have no bits).
  EXPECT_EQ(QFile::permissions(path) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(RollingLogFileTest, AFullFileFromAnEarlierRunRollsAtTheFirstLine) {
  ASSERT_TRUE(QDir().mkpath(dir.filePath("logs")));
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  // 996 bytes with the line break. The 18 bytes of the first new line would make 1014, over the
  // cap of 1000, so the roll has to come before that write.
  earlier.write(QByteArray(kCap - 5, 'e') + '\n');
  earlier.close();

  RollingLogFile log(path, kCap);
  ASSERT_TRUE(log.open());
  log.write("first of this run\n");
  EXPECT_EQ(contents(path), "first of this run\n");
  EXPECT_EQ(contents(previous), QByteArray(kCap - 5, 'e') + '\n');
}

// The handler stays installed for the rest of this program; nothing else here logs.
TEST(AppLogHandlerTest, ARefusedTitleWithALineBreakAndAnEscapeWritesOneLine) {
  QTemporaryDir data;
  // Must be set before the handler is installed, so that the log lands in the temporary folder.
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  AppLog::install();
  qInfo() << "before";
  qWarning().noquote() << "MCP tool create_task failed: Title too long: \"a\n2026-01-01T00:00:00.000 warning "
                          "forged\x1b[8m\"";
  qInfo() << "after";

  const QList<QByteArray> lines = contents(AppLog::filePath()).split('\n');
  // Splitting after the final line break gives an empty fourth part; a fifth would mean that the
  // title had broken its line in two.
  ASSERT_EQ(lines.size(), 4) << contents(AppLog::filePath()).toStdString();  // three lines and the end
  EXPECT_TRUE(lines[1].contains(R"( warning MCP tool create_task failed: Title too long: "a\n2026-01-01T00:00:00.000 )"
                                R"(warning forged\x1b[8m")"))
      << lines[1].toStdString();
  EXPECT_TRUE(lines[2].endsWith(" info after"));
}

}  // namespace
