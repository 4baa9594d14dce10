#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include "RunnerRules.h"

extern char** environ;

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
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      const QString entry = QString::fromLocal8Bit(*e);
      if (!drop.contains(entry.section('=', 0, 0))) environment.emplace_back(*e);
    }
    for (const QString& e : extra) environment.push_back(e.toStdString());
    environment.push_back("VELLORA_FAKE_MODULE_REPORT=" + report.toStdString());

    const std::string path = program().toStdString();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errorPath = errors.toStdString();
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome result;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    // A guard against a window that never closes, not a measurement.
    QDeadlineTimer deadline(60000);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (deadline.hasExpired()) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
      }
      QThread::msleep(20);
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile errorFile(errors);
    if (errorFile.open(QIODevice::ReadOnly)) result.errors = errorFile.readAll();
    QFile reportFile(report);
    if (reportFile.open(QIODevice::ReadOnly)) result.report = QJsonDocument::fromJson(reportFile.readAll()).object();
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
  };
  for (const Case& c : cases) {
    QFile::remove(dir.filePath("data/libapp.so"));
    if (c.module) installFakeModule();
    const Outcome run = launch({}, c.extra, c.drop);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_TRUE(run.errors.contains(c.error)) << c.name << ": " << run.errors.toStdString();
  }
}

TEST_F(DaybrookProcessTest, TheApplicationModuleEndsTheProgramWithOneWhenItsStartUpFails) {
  ASSERT_TRUE(QFile::copy(VELLORA_APP_MODULE, dir.filePath("data/libapp.so")));
  QTemporaryDir config;
  ASSERT_TRUE(QDir(config.path()).mkpath("com.orvane/Vellora"));
  QFile preferences(config.filePath("com.orvane/Vellora/preferences.json"));
  ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
  preferences.write("{not json");
  preferences.close();

  const Outcome run = launch({}, {"XDG_CONFIG_HOME=" + config.path()}, {"XDG_CONFIG_HOME"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.errors.contains("Vellora could not start: ")) << run.errors.toStdString();
  // The broken file is left as it was for the user to inspect.
  ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
  EXPECT_EQ(preferences.readAll(), "{not json");
}

}  // namespace
