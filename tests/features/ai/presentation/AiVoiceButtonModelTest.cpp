/*
 * Drives AiVoiceButtonModel through its stages, Idle to Recording to Working and back to Idle,
 * without a screen. A tap or the fired 30 s limit moves it on, and it reports through three
 * signals: settings requested, failed, or proposal ready. open() attaches a spy to each of them,
 * and the fake microphone's flags, call list and files show what happened to the recording.
 * Transcription and parsing run on a real AiService and finish later, so the tests wait for a
 * signal or a stage. The last two tests need no fixture: they check the pure functions for times,
 * rings and bars.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "AiTestModels.h"
#include "FakeMicrophone.h"
#include "TestHelpers.h"
#include "core/di/ProviderScope.h"
#include "core/storage/LocaleStorageImpl.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/ai/data/AiService.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/presentation/AiVoiceBodyPainter.h"
#include "features/ai/presentation/AiVoiceButtonModel.h"
#include "features/ai/presentation/AiVoiceWavePainter.h"
#include "features/todo/notifiers/TodoStatusesNotifier.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

using namespace vellora;
using Stage = AiVoiceButtonModel::Stage;
using Message = AiVoiceButtonModel::Message;

namespace {

// The voice button over a tiny task model, a fake speech model that hears "call the dentist tomorrow at nine",
// a microphone of the test's own and timers it fires.
class AiVoiceButtonModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    models.installModelFile(AiModel::qwen06b);
    models.installFile(aiModelInfo(AiModel::whisperTiny).modelUri, "ok call the dentist tomorrow at nine\n");
    models.installFile(*aiModelInfo(AiModel::whisperTiny).tokenizerUri, "{}");
    scope.overrideWith(todoStatusesNotifierProvider, std::make_shared<TodoStatusesNotifier>(repository));
    scope.overrideWith(dictationSetupProvider, microphone.setup(&timers));
  }
  // Selections are stored before the notifier loads them. The spies are attached last, so they
  // count only what a test does to the button; `speechChosen` false leaves the speech model
  // installed but not selected.
  std::unique_ptr<AiVoiceButtonModel> open(bool speechChosen = true) {
    test::await(service.setSelectedModel(AiModelKind::task, AiModel::qwen06b));
    if (speechChosen) test::await(service.setSelectedModel(AiModelKind::speech, AiModel::whisperTiny));
    notifier = std::make_shared<AiModelsNotifier>(service);
    scope.overrideWith(aiModelsNotifier, notifier);
    auto button = std::make_unique<AiVoiceButtonModel>();
    button->setScope(scope);
    test::await(notifier->loaded());
    settings = std::make_unique<QSignalSpy>(button.get(), &AiVoiceButtonModel::settingsRequested);
    failures = std::make_unique<QSignalSpy>(button.get(), &AiVoiceButtonModel::failed);
    proposals = std::make_unique<QSignalSpy>(button.get(), &AiVoiceButtonModel::proposalReady);
    return button;
  }
  // Expects an idle button, since a tap in another stage does not start a recording. The stage is
  // awaited because permission is asked before the recorder starts.
  void startRecording(AiVoiceButtonModel& button) {
    button.tap();
    ASSERT_TRUE(test::waitUntil([&] { return button.stage() == Stage::Recording; }));
  }
  // Needs at least one failure in the spy, so callers first wait for the count to rise.
  [[nodiscard]] Message lastFailure() const { return failures->last().at(0).value<Message>(); }

  QTemporaryDir prefs;
  test::AiTestModels models;
  test::FakeMicrophone microphone;
  test::ManualTimers timers;
  AiService service{
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs.filePath("prefs.json"))),
      models.options()};
  std::shared_ptr<AiModelsNotifier> notifier;
  test::ScriptedTodoRepository repository;
  ProviderScope scope;
  // Held by pointer because a spy needs the button, which exists only once open() has made it.
  std::unique_ptr<QSignalSpy> settings;
  std::unique_ptr<QSignalSpy> failures;
  std::unique_ptr<QSignalSpy> proposals;
};

}  // namespace

TEST_F(AiVoiceButtonModelTest, ATapDictatesAndTheProposalComesOutOnce) {
  const auto button = open();
  ASSERT_TRUE(button->modelsReady());
  ASSERT_NO_FATAL_FAILURE(startRecording(*button));
  EXPECT_EQ(microphone.calls, (QStringList{"hasPermission", "start"}));

  // The limit and a tap both reach the finish; the second finds the button working and does nothing.
  timers.fire(30000);
  EXPECT_EQ(button->stage(), Stage::Working);
  button->tap();
  // Waits for either outcome, so that a failure ends the wait at once and not after 60 s.
  ASSERT_TRUE(test::waitUntil([&] { return proposals->count() > 0 || failures->count() > 0; }, 60000));
  EXPECT_EQ(failures->count(), 0);
  EXPECT_EQ(button->stage(), Stage::Idle);
  EXPECT_EQ(microphone.calls.count("stop"), 1);
  // The condition is never true, so this just lets events run for 200 ms, time for a second
  // proposal to show up.
  test::waitUntil([] { return false; }, 200);
  EXPECT_EQ(proposals->count(), 1);
  EXPECT_FALSE(proposals->at(0).at(0).value<TaskProposal>().isEmpty());
  EXPECT_TRUE(test::waitUntil([&] { return microphone.files().isEmpty(); })) << "the recording is removed";
  EXPECT_EQ(settings->count(), 0);
}

TEST_F(AiVoiceButtonModelTest, AModelThatIsNotReadyOpensTheSettingsEvenWhileRecording) {
  const auto unready = open(false);
  EXPECT_FALSE(unready->modelsReady());
  unready->tap();
  EXPECT_EQ(settings->count(), 1);
  EXPECT_EQ(unready->stage(), Stage::Idle);
  // Readiness is checked before the microphone is touched, so not even the permission was asked
  // for.
  EXPECT_TRUE(microphone.calls.isEmpty());

  test::await(notifier->select(AiModel::whisperTiny));
  ASSERT_TRUE(unready->modelsReady());
  ASSERT_NO_FATAL_FAILURE(startRecording(*unready));
  // Deleted through the notifier, so the button's state loses the model in the middle of the
  // recording.
  test::await(notifier->deleteModel(AiModel::whisperTiny));
  unready->tap();
  EXPECT_EQ(settings->count(), 2);
  EXPECT_EQ(unready->stage(), Stage::Recording) << "the recording goes on";
  EXPECT_FALSE(microphone.recordingPath.isEmpty());
  // Nor does the limit finish it while a model is missing.
  timers.fire(30000);
  EXPECT_EQ(unready->stage(), Stage::Recording);
}

// One button goes through all the cases in turn, so each failure must leave it idle and usable for
// the next. `reachesRecording` says when the fault is put in: before the first tap, or once
// recording runs and a second tap is to finish it.
TEST_F(AiVoiceButtonModelTest, EveryMicrophoneFailureEndsIdleWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(test::FakeMicrophone&)> breakIt;
    bool reachesRecording;
    Message message;
  };
  const std::vector<Case> cases{
      {"refused", [](test::FakeMicrophone& m) { m.permission = false; }, false, Message::SpeechUnavailable},
      {"no input device at all",
       [](test::FakeMicrophone& m) {
         // The permission is refused as in the first case; the absent device alone turns the
         // message into NoMicrophone.
         m.permission = false;
         m.present = false;
       },
       false, Message::NoMicrophone},
      {"start fails", [](test::FakeMicrophone& m) { m.failStart = true; }, false, Message::SpeechUnavailable},
      {"stop fails", [](test::FakeMicrophone& m) { m.failStop = true; }, true, Message::TranscribeFailed},
      {"recording lost", [](test::FakeMicrophone& m) { m.recordingPath.clear(); }, true, Message::TranscribeFailed},
  };
  const auto button = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the flags set by the case before, which would otherwise fail this one too early.
    microphone.permission = microphone.present = true;
    microphone.failStart = microphone.failStop = false;
    if (!c.reachesRecording) c.breakIt(microphone);
    // The spy keeps the failures of earlier cases, so a new one shows only as a rise over this
    // count.
    const int before = static_cast<int>(failures->count());
    button->tap();
    if (c.reachesRecording) {
      ASSERT_TRUE(test::waitUntil([&] { return button->stage() == Stage::Recording; }));
      c.breakIt(microphone);
      button->tap();
    }
    ASSERT_TRUE(test::waitUntil([&] { return failures->count() > before; }));
    EXPECT_EQ(lastFailure(), c.message);
    EXPECT_EQ(button->stage(), Stage::Idle);
  }
  EXPECT_EQ(proposals->count(), 0);
}

TEST_F(AiVoiceButtonModelTest, AFreshRecordingStartsWithAFlatWaveform) {
  const auto button = open();
  ASSERT_NO_FATAL_FAILURE(startRecording(*button));
  microphone.current = -10;
  // The 60 ms timer takes one level reading; -10 comes out as the full level 1.0, at the back of
  // the list where the newest sits.
  timers.fire(60);
  QCoreApplication::processEvents();
  ASSERT_EQ(button->levels().size(), AiVoiceButtonModel::kLevelCount);
  EXPECT_EQ(button->levels().back(), 1.0);
  // The first recording has to run to its end, since a tap on a working button does nothing.
  button->tap();
  ASSERT_TRUE(test::waitUntil([&] { return button->stage() == Stage::Idle; }, 60000));

  ASSERT_NO_FATAL_FAILURE(startRecording(*button));
  EXPECT_EQ(button->levels(), QList<qreal>(AiVoiceButtonModel::kLevelCount, 0.0));
}

// Out of sight while recording: the recorder stops and the file goes. Out of sight while working: nothing opens
// and nothing is said.
TEST_F(AiVoiceButtonModelTest, AbandoningStopsTheRecordingOrDropsThePendingTask) {
  const auto button = open();
  ASSERT_NO_FATAL_FAILURE(startRecording(*button));
  button->abandon();
  EXPECT_EQ(button->stage(), Stage::Idle);
  EXPECT_TRUE(microphone.recordingPath.isEmpty());
  EXPECT_TRUE(microphone.files().isEmpty());

  ASSERT_NO_FATAL_FAILURE(startRecording(*button));
  button->tap();
  ASSERT_EQ(button->stage(), Stage::Working);
  button->abandon();
  // Three seconds for a late result to arrive, which must then bring neither a proposal nor a
  // message.
  test::waitUntil([] { return false; }, 3000);
  EXPECT_EQ(proposals->count(), 0);
  EXPECT_EQ(failures->count(), 0);
  EXPECT_TRUE(microphone.files().isEmpty());
}

TEST(AiVoiceButtonRulesTest, DefaultStartAndElapsedTime) {
  // The default start is 13:00 on the given day, even when that hour has already passed, as at
  // 23:59 below.
  EXPECT_EQ(AiVoiceButtonModel::defaultStart(QDateTime(QDate(2026, 3, 31), QTime(8, 15, 42))),
            QDateTime(QDate(2026, 3, 31), QTime(13, 0)));
  EXPECT_EQ(AiVoiceButtonModel::defaultStart(QDateTime(QDate(2026, 3, 31), QTime(23, 59))),
            QDateTime(QDate(2026, 3, 31), QTime(13, 0)));
  // Part seconds are cut off, not rounded: 7999 ms is "0:07". Seconds have two digits, minutes as
  // many as they need.
  for (const auto& [ms, text] : std::vector<std::pair<qint64, QString>>{
           {0, "0:00"}, {7999, "0:07"}, {65000, "1:05"}, {30000, "0:30"}, {600000, "10:00"}}) {
    EXPECT_EQ(AiVoiceButtonModel::elapsedText(ms), text) << ms;
  }
}

// The rings reach 18 px at silence and 44 at full level at the end of their cycle, one third of a cycle apart,
// and fade out; the bars are at least 4 px, at most the full height, the newest brightest.
TEST(AiVoicePaintersTest, RingsAndBarsFollowTheLevel) {
  // The arguments are ring, position in the cycle and level. The end of the cycle is approached
  // with 0.999999, as a full 1 wraps round to the start.
  EXPECT_NEAR(AiVoiceBodyPainter::rippleReach(0, 0.999999, 0), 18, 0.01);
  EXPECT_NEAR(AiVoiceBodyPainter::rippleReach(0, 0.999999, 1), 44, 0.01);
  EXPECT_DOUBLE_EQ(AiVoiceBodyPainter::rippleReach(0, 0, 1), 0);
  // Ring 2 runs two thirds of a cycle ahead: 1/3 + 2/3 = 1, which is the start again.
  EXPECT_DOUBLE_EQ(AiVoiceBodyPainter::rippleReach(2, 1.0 / 3, 0.5), AiVoiceBodyPainter::rippleReach(0, 0, 0.5));
  EXPECT_EQ(AiVoiceBodyPainter::rippleAlpha(0, 0), 110);
  // Half way through, about a quarter of 110 is left; an even fade would give 55.
  EXPECT_EQ(AiVoiceBodyPainter::rippleAlpha(0, 0.5), 28);

  const QSizeF size(180, 32);
  // Bar 0 of 18 has a slot of 180 / 18 = 10 px and stands at its middle, x = 5. Its 4 px are
  // centred in the height: (32 - 4) / 2 = 14.
  const auto silent = AiVoiceWavePainter::bar(0, 18, 0, size);
  EXPECT_DOUBLE_EQ(silent.bottom - silent.top, 4);
  EXPECT_DOUBLE_EQ(silent.top, 14);
  EXPECT_DOUBLE_EQ(silent.x, 5);
  EXPECT_EQ(silent.alpha, 120);
  const auto loud = AiVoiceWavePainter::bar(17, 18, 1, size);
  EXPECT_DOUBLE_EQ(loud.bottom - loud.top, 32);
  EXPECT_EQ(loud.alpha, 255);
}
