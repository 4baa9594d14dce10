/*
 * Runs AiTaskInputModel without a screen, against a real AiService whose model files sit in a
 * folder of the test's own. SetUp() installs the files and puts the fakes into the scope; open()
 * then stores the chosen model, builds the notifier and hands the scope to the pane. The tests act
 * through parse() and toggleRecording() and read the outcome from signals, busy() and failure().
 * Parsing and transcription finish later, so their ends are awaited, while the recording limit
 * comes when a test fires it. Destroying the pane is under test too: it has to end a recording or
 * a waiting parse.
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
#include "features/ai/notifiers/DictationSetup.h"
#include "features/ai/presentation/AiTaskInputModel.h"
#include "features/todo/notifiers/TodoStatusesNotifier.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

using namespace vellora;

namespace {

// The assistant's pane over a tiny task model in a cache of its own; the model is chosen unless a test says not.
class AiTaskInputModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    models.installModelFile(AiModel::qwen06b);
    // The fake speech model takes its answer from this text; the leading "ok" is not part of what
    // it hears.
    models.installFile(aiModelInfo(AiModel::whisperTiny).modelUri, "ok call the dentist tomorrow at nine\n");
    models.installFile(*aiModelInfo(AiModel::whisperTiny).tokenizerUri, "{}");
    scope.overrideWith(todoStatusesNotifierProvider, std::make_shared<TodoStatusesNotifier>(repository));
    scope.overrideWith(dictationSetupProvider, microphone.setup(&timers));
  }
  // The choice is stored before the notifier is built, so the state it loads already holds it.
  // With `chosen` false the model's files are still installed, only not selected.
  std::unique_ptr<AiTaskInputModel> open(bool chosen = true) {
    if (chosen) test::await(service.setSelectedModel(AiModelKind::task, AiModel::qwen06b));
    notifier = std::make_shared<AiModelsNotifier>(service);
    scope.overrideWith(aiModelsNotifier, notifier);
    auto input = std::make_unique<AiTaskInputModel>();
    input->setProperty("defaultStart", QDateTime(QDate(2026, 5, 3), QTime(9, 30)));
    input->setScope(scope);
    test::await(notifier->loaded());
    return input;
  }
  // Runs one parse of `phrase` to its end; true when it started.
  bool parseToEnd(AiTaskInputModel& input, const QString& phrase) {
    // busy() is read straight after parse(), so a refused phrase returns false without a wait. A
    // parse that ended within the call would return false as well.
    input.parse(phrase);
    if (!input.busy()) return false;
    EXPECT_TRUE(test::waitUntil([&] { return !input.busy(); }, 60000));
    return true;
  }

  QTemporaryDir prefs;
  test::AiTestModels models;
  std::shared_ptr<LocaleStorageImpl> storage =
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs.filePath("prefs.json")));
  // Built from storage and models.options(), so both must stay declared above it. The notifier
  // below works on this service and is destroyed before it.
  AiService service{storage, models.options()};
  std::shared_ptr<AiModelsNotifier> notifier;
  test::ScriptedTodoRepository repository;
  test::FakeMicrophone microphone;
  test::ManualTimers timers;
  ProviderScope scope;
};

TEST_F(AiTaskInputModelTest, AvailableOnlyWhileATaskModelIsReady) {
  const auto unchosen = open(false);
  EXPECT_FALSE(unchosen->available());
  EXPECT_FALSE(parseToEnd(*unchosen, "Call Peter tomorrow")) << "no model, no parse";

  // The spy starts after the refused parse, so it counts only what the selection brings about.
  QSignalSpy availability(unchosen.get(), &AiTaskInputModel::availableChanged);
  test::await(notifier->select(AiModel::qwen06b));
  EXPECT_TRUE(unchosen->available());
  EXPECT_GE(availability.count(), 1);
}

TEST_F(AiTaskInputModelTest, AParsedPhraseBecomesAProposalAndAFailureKeepsThePane) {
  const auto input = open();
  ASSERT_TRUE(input->available());
  QSignalSpy parsed(input.get(), &AiTaskInputModel::parsed);

  EXPECT_FALSE(parseToEnd(*input, "   ")) << "only spaces: nothing to parse";
  ASSERT_TRUE(parseToEnd(*input, "  Call Peter tomorrow at 10  "));
  ASSERT_EQ(parsed.count(), 1);
  const TaskProposal proposal = parsed.at(0).at(0).value<TaskProposal>();
  // This has to stop the test on an empty proposal, as the next line dereferences the draft.
  ASSERT_FALSE(proposal.isEmpty());
  EXPECT_TRUE(proposal.draft->startedAt().isValid());
  EXPECT_EQ(input->failure(), AiTaskInputModel::Failure::None);

  // The files go while the state still names the model ready: the parse fails with a message, nothing handed over.
  // Depending on timing the missing file is found before parse() returns or after; either way it ends failed.
  test::await(service.deleteModel(AiModel::qwen06b));
  // parse() is called directly because parseToEnd() would return false if the missing file were
  // found before the call returns.
  input->parse("Call Peter");
  ASSERT_TRUE(test::waitUntil([&] { return !input->busy(); }, 60000));
  EXPECT_EQ(input->failure(), AiTaskInputModel::Failure::Parse);
  EXPECT_EQ(parsed.count(), 1);
}

}  // namespace

// A dictation fills the phrase with the transcript, which the pane parses at once; the limit stops it as the
// user's tap would.
TEST_F(AiTaskInputModelTest, ADictationBecomesThePhraseAndIsParsed) {
  test::await(service.setSelectedModel(AiModelKind::speech, AiModel::whisperTiny));
  const auto input = open();
  ASSERT_TRUE(input->dictationAvailable());
  QSignalSpy transcribed(input.get(), &AiTaskInputModel::transcribed);
  QSignalSpy parsed(input.get(), &AiTaskInputModel::parsed);
  // Passes the transcript on to parse(), so that one dictation runs through to a proposal.
  QObject::connect(input.get(), &AiTaskInputModel::transcribed, input.get(),
                   [&](const QString& text) { input->parse(text); });

  input->toggleRecording();
  ASSERT_TRUE(test::waitUntil([&] { return input->recording(); }));
  // Firing the 30 s limit ends the recording within the call; the transcript follows later.
  timers.fire(30000);
  EXPECT_FALSE(input->recording());
  ASSERT_TRUE(test::waitUntil([&] { return transcribed.count() == 1; }, 60000));
  EXPECT_EQ(transcribed.at(0).at(0).toString(), "call the dentist tomorrow at nine");
  ASSERT_TRUE(test::waitUntil([&] { return parsed.count() == 1 && !input->busy(); }, 60000));
  EXPECT_EQ(input->failure(), AiTaskInputModel::Failure::None);
  EXPECT_TRUE(test::waitUntil([&] { return microphone.files().isEmpty(); }));
}

TEST_F(AiTaskInputModelTest, MicrophoneAndRecorderFailuresEachSayWhatWentWrong) {
  test::await(service.setSelectedModel(AiModelKind::speech, AiModel::whisperTiny));
  const auto input = open();
  microphone.permission = false;
  input->toggleRecording();
  ASSERT_TRUE(test::waitUntil([&] { return input->failure() == AiTaskInputModel::Failure::Microphone; }));
  EXPECT_FALSE(input->recording());

  microphone.permission = true;
  microphone.failStart = true;
  input->toggleRecording();
  EXPECT_FALSE(input->recording());
  EXPECT_EQ(input->failure(), AiTaskInputModel::Failure::Microphone);

  microphone.failStart = false;
  input->toggleRecording();
  ASSERT_TRUE(input->recording());
  EXPECT_EQ(input->failure(), AiTaskInputModel::Failure::None);
  // The recording is already running here, so a failing stop counts as Transcribe, where a failing
  // start counted as Microphone.
  microphone.failStop = true;
  input->toggleRecording();
  ASSERT_TRUE(test::waitUntil([&] { return !input->busy(); }));
  EXPECT_EQ(input->failure(), AiTaskInputModel::Failure::Transcribe);
  EXPECT_FALSE(input->recording());
}

TEST_F(AiTaskInputModelTest, ClosingThePaneWhileRecordingStopsItAndRemovesTheFile) {
  test::await(service.setSelectedModel(AiModelKind::speech, AiModel::whisperTiny));
  auto input = open();
  input->toggleRecording();
  ASSERT_TRUE(input->recording());
  ASSERT_EQ(microphone.files().size(), 1);
  input.reset();
  // Checked with no event processing in between: destroying the pane must itself stop the recorder
  // and delete the file.
  EXPECT_TRUE(microphone.recordingPath.isEmpty());
  EXPECT_TRUE(microphone.files().isEmpty());
}

// The pane's parse waits behind another model's long answer; closing the pane drops it, so the assistant never
// swaps to the pane's model and the next task runs on the model already loaded.
TEST_F(AiTaskInputModelTest, ClosingThePaneWhileParsingStopsTheParse) {
  models.installModelFile(AiModel::qwen17b, 2, -30.0F);
  auto input = open();
  QStringList loaded;
  QObject::connect(&service, &AiService::modelLoaded, [&loaded](AiModel model) { loaded << enumName(model); });
  QStringList pieces;
  QFuture<void> story = service.chat({{AiMessageRole::user, QStringLiteral("Tell me a long story")}}, AiModel::qwen17b,
                                     &service, [&pieces](const QString& piece) { pieces << piece; });
  // The first piece shows that qwen17b is loaded and answering, so the pane's parse has to wait
  // behind it.
  ASSERT_TRUE(test::waitUntil([&pieces] { return !pieces.isEmpty(); }));
  input->parse(QStringLiteral("Call Peter tomorrow at 10"));
  ASSERT_TRUE(input->busy());

  input.reset();
  QFuture<TaskDraft> next =
      service.parse(QStringLiteral("Buy milk"), AiModel::qwen17b, {}, QDateTime(QDate(2026, 5, 3), QTime(9, 30)));
  story.cancel();
  EXPECT_EQ(test::errorOf(next), std::string());
  // Gives load notifications that are still queued a chance to arrive before the list is compared.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // Had the dropped parse run, the list would read qwen17b, qwen06b, qwen17b.
  EXPECT_EQ(loaded, QStringList{QStringLiteral("qwen17b")});
}

// SetUp() installs the speech model's files, but without a selection they do not make dictation
// available.
TEST_F(AiTaskInputModelTest, NoDictationWithoutASpeechModel) {
  const auto input = open();
  EXPECT_FALSE(input->dictationAvailable());
}
