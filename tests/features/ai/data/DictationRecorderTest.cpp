/*
 * Tests DictationRecorder with a microphone and timers that the test controls, so the
 * thirty-second limit and the level readings happen when a test fires them and not as time passes.
 * The microphone notes the calls made to it, the files and the path being recorded. Every recorder
 * from makeRecorder() uses that same microphone, which lets one test set two owners against each
 * other. Other tests follow the recording's file: where it is put, who may read it and when it is
 * removed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "AiTestModels.h"
#include "FakeMicrophone.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/DictationRecorder.h"

using namespace vellora;

namespace {

// lstat() reports on a link itself and not on its target. The mask keeps the permission bits, and
// a path that can't be read gives 0, which can't pass for 0700.
unsigned modeOf(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class DictationRecorderTest : public ::testing::Test {
 protected:
  std::unique_ptr<DictationRecorder> makeRecorder() {
    return std::make_unique<DictationRecorder>(microphone.factory(),
                                               DictationRecorder::Options{microphone.folder(), timers.factory()});
  }
  // Starts `recorder` and waits for the answer.
  bool start(DictationRecorder& recorder) {
    // True when the recording began, false when the microphone was refused; having no device or
    // failing to open it ends in an exception instead. limits counts how often the limit was
    // reported.
    return test::await(recorder.start([this] { ++limits; }));
  }

  test::FakeMicrophone microphone;
  test::ManualTimers timers;
  int limits = 0;
};

}  // namespace

TEST(DictationLevelTest, ReadingsMapFromTheFloorToTheTop) {
  // The scale is a straight line from -55 dB to -10 dB, held at 0 and 1 outside it: -32.5 gives
  // 22.5 / 45 = 0.5, and -50.5 gives 4.5 / 45 = 0.1.
  const std::vector<std::pair<double, double>> cases{{-160, 0}, {-55, 0}, {-32.5, 0.5}, {-10, 1}, {0, 1}, {-50.5, 0.1}};
  for (const auto& [decibels, level] : cases) {
    EXPECT_DOUBLE_EQ(DictationRecorder::levelFor(decibels), level) << decibels;
  }
}

TEST_F(DictationRecorderTest, StopBeforeAnyStartIsNoRecordingAndAsksNothingOfThePlatform) {
  const auto recorder = makeRecorder();
  EXPECT_EQ(test::await(recorder->stop()), std::nullopt);
  // The platform recorder is made when first needed, so a stop with nothing started must not
  // create one.
  EXPECT_EQ(microphone.recordersMade, 0);
  EXPECT_THROW(recorder->listenToLevels(), std::logic_error);
}

TEST_F(DictationRecorderTest, ARefusedOrAbsentMicrophoneRecordsNothingAndArmsNoLimit) {
  microphone.permission = false;
  const auto recorder = makeRecorder();
  EXPECT_FALSE(start(*recorder));
  // After a refusal the recorder also asks whether there is a device. With one, start() answers
  // false; without one, it fails with NoMicrophoneError, as the next test shows.
  EXPECT_EQ(microphone.calls, (QStringList{"hasPermission", "hasMicrophone"})) << "a device to allow: refused";
  EXPECT_TRUE(timers.armed(DictationRecorder::kLimitMs).empty());
  EXPECT_TRUE(microphone.files().isEmpty());
  EXPECT_EQ(test::await(recorder->stop()), std::nullopt);
  EXPECT_EQ(limits, 0);
}

TEST_F(DictationRecorderTest, NoInputDeviceAtAllFailsTheStartAsNoMicrophone) {
  microphone.permission = false;
  microphone.present = false;
  const auto recorder = makeRecorder();
  EXPECT_THROW(start(*recorder), NoMicrophoneError);
  EXPECT_EQ(microphone.calls, (QStringList{"hasPermission", "hasMicrophone"}));
  EXPECT_TRUE(microphone.files().isEmpty());
}

TEST_F(DictationRecorderTest, ThePlatformFailingToStartReachesTheCaller) {
  microphone.failStart = true;
  const auto recorder = makeRecorder();
  // The platform's own message comes through unchanged, and the recorder must not count itself as
  // recording afterwards.
  EXPECT_EQ(test::errorOf(recorder->start([] {})), "The microphone could not be opened");
  EXPECT_FALSE(recorder->recording());
}

TEST_F(DictationRecorderTest, TheLimitFiresOnceThirtySecondsInAndNeverAfterAStop) {
  const auto recorder = makeRecorder();
  ASSERT_TRUE(start(*recorder));
  const auto limit = timers.armed(DictationRecorder::kLimitMs);
  ASSERT_EQ(limit.size(), 1U);
  EXPECT_FALSE(limit[0]->repeat);
  timers.fire(DictationRecorder::kLimitMs);
  // Fired a second time on purpose: the timer does not repeat, so the callback must still have run
  // only once.
  timers.fire(DictationRecorder::kLimitMs);
  EXPECT_EQ(limits, 1);

  // No stop came after the limit, so this also shows that the recorder can start again from there.
  ASSERT_TRUE(start(*recorder));
  EXPECT_NE(test::await(recorder->stop()), std::nullopt);
  timers.fire(DictationRecorder::kLimitMs);
  EXPECT_EQ(limits, 1) << "a recording stopped earlier never reaches its limit";
  EXPECT_EQ(microphone.recordersMade, 1) << "the platform recorder is made once";
}

TEST_F(DictationRecorderTest, LevelsAreSampledEverySixtyMillisecondsWhileRecording) {
  const auto recorder = makeRecorder();
  std::vector<double> levels;
  QObject::connect(recorder.get(), &DictationRecorder::level, [&](double level) { levels.push_back(level); });
  ASSERT_TRUE(start(*recorder));
  recorder->listenToLevels();
  // This value lies in the middle of the scale and gives 0.5; the -5 below is above the top of the
  // scale and is held at 1.0.
  microphone.current = -32.5;
  timers.fire(DictationRecorder::kLevelIntervalMs);
  microphone.current = -5;
  timers.fire(DictationRecorder::kLevelIntervalMs);
  // Lets any reading still waiting in the event queue arrive before the list is compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(levels, (std::vector<double>{0.5, 1.0}));
  test::await(recorder->stop());
  timers.fire(DictationRecorder::kLevelIntervalMs);
  QCoreApplication::processEvents();
  EXPECT_EQ(levels.size(), 2U) << "nothing after the stop";
}

// Recordings go into a folder of the user's own under a name of the recorder's own, never into the shared
// temporary folder; the folder is made (or narrowed to) 0700, and one that is a link is refused.
TEST_F(DictationRecorderTest, RecordingsGoIntoAPrivateFolder) {
  const auto recorder = makeRecorder();
  ASSERT_TRUE(start(*recorder));
  EXPECT_EQ(QFileInfo(recorder->path()).path(), microphone.folder());
  EXPECT_EQ(modeOf(microphone.folder()), 0700u);
  const QString first = recorder->path();
  test::await(recorder->stop());
  ASSERT_TRUE(start(*recorder));
  // A later recording therefore replaces the earlier one in the same file. Another recorder has a
  // different name even before it starts.
  EXPECT_EQ(recorder->path(), first) << "one recorder keeps its file name";
  EXPECT_NE(makeRecorder()->path(), first);

  QTemporaryDir dir;
  const QString loose = dir.filePath("loose");
  ASSERT_TRUE(QDir().mkpath(loose));
  ASSERT_EQ(::chmod(QFile::encodeName(loose).constData(), 0755), 0);
  // An existing folder that others can read is accepted, but its mode is narrowed from 0755 to
  // 0700.
  EXPECT_EQ(DictationRecorder::privateFolder(loose), loose);
  EXPECT_EQ(modeOf(loose), 0700u);

  const QString link = dir.filePath("link");
  // The link's target has just passed the same check, so the refusal can only be due to the link
  // itself.
  ASSERT_TRUE(QFile::link(loose, link));
  EXPECT_THROW((void)DictationRecorder::privateFolder(link), std::runtime_error);
  const QString file = dir.filePath("file");
  QFile(file).open(QIODevice::WriteOnly);
  EXPECT_THROW((void)DictationRecorder::privateFolder(file), std::runtime_error);

  // An environment variable belongs to the whole process. Unsetting it below also sets up the
  // second case, where there is no runtime directory.
  qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
  EXPECT_TRUE(DictationRecorder::privateFolder().startsWith(dir.path() + "/")) << "the user's runtime directory";
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(DictationRecorder::privateFolder().startsWith(
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/"))
      << "without one, the cache directory, never a folder in the shared temporary folder";
}

// The file is removed once the speech model has read it, whether it understood it or not; a missing recording
// fails as "no recording".
TEST_F(DictationRecorderTest, TranscribingRemovesTheRecordingEitherWay) {
  QTemporaryDir prefs;
  test::AiTestModels models;
  // The first word of the file decides the outcome: after "ok" the rest is the transcript, and
  // after "error" the rest is the message of the failure.
  models.installFile(aiModelInfo(AiModel::whisperTiny).modelUri, "ok call the dentist\n");
  models.installFile(*aiModelInfo(AiModel::whisperTiny).tokenizerUri, "{}");
  models.installFile(aiModelInfo(AiModel::moonshineTiny).modelUri, "error nothing heard\n");
  models.installFile(*aiModelInfo(AiModel::moonshineTiny).tokenizerUri, "{}");
  AiService service(std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs.filePath("p.json"))),
                    models.options());
  const auto recorder = makeRecorder();

  // Nothing has been started yet, so there is no file to hand to the service.
  EXPECT_EQ(test::errorOf(recorder->transcribe(service, AiModel::whisperTiny)), "no recording");
  ASSERT_TRUE(start(*recorder));
  // With no model chosen the error is the same as with no recording, yet the recording that was
  // running must still end and its file go away.
  EXPECT_EQ(test::errorOf(recorder->transcribe(service, std::nullopt)), "no recording");
  // The file may be removed a little after the future has finished, so this waits.
  EXPECT_TRUE(test::waitUntil([&] { return microphone.files().isEmpty(); }));

  ASSERT_TRUE(start(*recorder));
  EXPECT_EQ(test::await(recorder->transcribe(service, AiModel::whisperTiny)), "call the dentist");
  EXPECT_TRUE(test::waitUntil([&] { return microphone.files().isEmpty(); }));

  ASSERT_TRUE(start(*recorder));
  EXPECT_EQ(test::errorOf(recorder->transcribe(service, AiModel::moonshineTiny)), "nothing heard");
  EXPECT_TRUE(test::waitUntil([&] { return microphone.files().isEmpty(); }));
}

TEST_F(DictationRecorderTest, DisposingStopsTheRecordingAndRemovesItsFile) {
  auto recorder = makeRecorder();
  ASSERT_TRUE(start(*recorder));
  ASSERT_EQ(microphone.files().size(), 1);
  // The destructor must have stopped the recording and removed the file by the time it returns, so
  // the checks below don't wait.
  recorder.reset();
  EXPECT_TRUE(microphone.recordingPath.isEmpty()) << "the platform recording was stopped";
  EXPECT_TRUE(microphone.files().isEmpty());
  // The limit was armed for a recorder that no longer exists, so firing it must not reach the
  // callback.
  timers.fire(DictationRecorder::kLimitMs);
  EXPECT_EQ(limits, 0);
}

// Two owners share the one platform recorder: a start of the second replaces the first's recording, whose stop
// then finds no recording of its own and leaves the second's alone.
TEST_F(DictationRecorderTest, AStopNeverEndsAnotherOwnersRecording) {
  const auto button = makeRecorder();
  const auto input = makeRecorder();
  ASSERT_TRUE(start(*button));
  ASSERT_TRUE(start(*input));
  // The first owner's recording was replaced, so it gets no path back, and the platform must still
  // be recording to the second owner's file.
  EXPECT_EQ(test::await(button->stop()), std::nullopt);
  EXPECT_EQ(microphone.recordingPath, input->path());
  EXPECT_EQ(test::await(input->stop()), input->path());
}
