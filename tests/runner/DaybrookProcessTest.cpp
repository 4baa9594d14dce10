#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "DaybrookLauncher.h"
#include "RunnerRules.h"

using namespace vellora;
using namespace vellora::runner;

namespace {

struct Outcome {
  int exitCode = -1;
  QByteArray errors;
  QJsonObject report;
};

// An installed copy of the program: daybrook with, when asked, a module in data/ beside it.
class DaybrookProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a home folder the desktop libraries wait seconds for things they cannot create there.
    QDir().mkpath(qEnvironmentVariable("HOME"));
    ASSERT_TRUE(QFile::copy(VELLORA_DAYBROOK, program()));
    ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
  }
  QString program() const { return dir.filePath("daybrook"); }
  void installFakeModule() const { ASSERT_TRUE(QFile::copy(VELLORA_FAKE_MODULE, dir.filePath("data/libapp.so"))); }

  // Runs the copy with raw argument bytes, the environment of this test plus `extra` (minus `drop`).
  Outcome launch(const std::vector<std::string>& arguments, const QStringList& extra,
                 const QStringList& drop = {}) const {
    const QString report = dir.filePath("report.json");
    const QString errors = dir.filePath("stderr.txt");
    QFile::remove(report);
    Outcome result;
    const auto pid = test::spawnProgram(program(), arguments,
                                        extra + QStringList{"VELLORA_FAKE_MODULE_REPORT=" + report}, drop, errors);
    if (!pid) return result;
    // A guard against a window that never closes, not a measurement.
    result.exitCode = test::waitForExit(*pid, 60000).value_or(-1);
    result.errors = test::fileContents(errors);
    result.report = QJsonDocument::fromJson(test::fileContents(report)).object();
    return result;
  }

  QTemporaryDir dir;
};

TEST_F(DaybrookProcessTest, HandsArgumentsToTheModuleAndExitsZeroWhenTheWindowCloses) {
  installFakeModule();
  struct Case {
    const char* scale;
    QJsonArray geometry;
  };
  const Case cases[] = {
      {"1", {10, 10, 1280, 720}},
      {"1.25", {12, 12, 1600, 900}},
      {"1.5", {15, 15, 1920, 1080}},
  };
  const std::vector<std::string> arguments{"--one", "\xff", "", "dr\xc3\xbc", "last"};
  const QJsonArray expectedArguments{"2d2d6f6e65", "", "", "6472c3bc", "6c617374"};
  QJsonArray plugins;
  for (const char* name : kPluginOrder) plugins.append(name);

  for (const Case& c : cases) {
    const Outcome run = launch(arguments, {"VELLORA_FAKE_MODULE_MODE=report", QString("QT_SCALE_FACTOR=") + c.scale});
    EXPECT_EQ(run.exitCode, 0) << c.scale << " " << run.errors.toStdString();
    EXPECT_EQ(run.report.value("geometry").toArray(), c.geometry) << c.scale;
    EXPECT_EQ(run.report.value("arguments").toArray(), expectedArguments);
    EXPECT_EQ(run.report.value("plugins").toArray(), plugins);
    EXPECT_EQ(run.report.value("title").toString(), "Vellora");
  }
}

TEST_F(DaybrookProcessTest, APlatformNamedOnTheCommandLineNeedsNoDisplay) {
  installFakeModule();
  const Outcome run = launch({"-platform", "offscreen"}, {"VELLORA_FAKE_MODULE_MODE=report"},
                             {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"});
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
}

TEST_F(DaybrookProcessTest, ExitsOneWhenTheWindowOrTheModuleCannotBeCreated) {
  struct Case {
    const char* name;
    bool module;
    QStringList extra;
    QStringList drop;
    const char* error;
  };
  const Case cases[] = {
      {"no module", false, {}, {}, "Cannot load the application module"},
      {"module fails", true, {"VELLORA_FAKE_MODULE_MODE=fail"}, {}, "The application module did not start"},
      {"no display", true, {}, {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}, "Cannot open the main window"},
      {"an X11 display that does not answer",
       true,
       {"DISPLAY=:987"},
       {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"},
       "Cannot open the main window: the X11 display :987 does not answer"},
      {"a Wayland display that does not answer",
       true,
       {"WAYLAND_DISPLAY=vellora-no-compositor"},
       {"DISPLAY", "QT_QPA_PLATFORM"},
       "Cannot open the main window: the Wayland display vellora-no-compositor does not answer"},
  };
  for (const Case& c : cases) {
    QFile::remove(dir.filePath("data/libapp.so"));
    if (c.module) installFakeModule();
    const Outcome run = launch({}, c.extra, c.drop);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_TRUE(run.errors.contains(c.error)) << c.name << ": " << run.errors.toStdString();
    // Said once, in the program's words, never as Qt's abort on a platform it could not start.
    EXPECT_EQ(run.errors.count(c.error), 1) << c.name;
    EXPECT_FALSE(run.errors.contains("qt.qpa")) << c.name << ": " << run.errors.toStdString();
  }
}

}  // namespace
