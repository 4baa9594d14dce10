/*
 * Drives an AiService over model files that AiTestModels installs and checks when models are
 * loaded, swapped and unloaded, and what becomes of the work in progress at that moment. The
 * fixture turns the loaded and unloaded signals into strings in events_ and collects chat text in
 * pieces_, so a test can compare whole sequences. Those signals arrive through the event queue, so
 * a test first lets its futures finish, then calls settle() or waits before it reads events_.
 * Tests that interrupt a generation start a long chat and go on only when its first piece has
 * arrived.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AiTestModels.h"
#include "AnswerShape.h"
#include "FakeMicrophone.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/AppLifecycleListener.h"
#include "features/ai/data/GeneratedTextFilter.h"

using namespace vellora;

namespace {

// Compared as a whole, so a generation ended by an unload can't be confused with one that failed
// for another reason.
const QString kStopped = QStringLiteral("The model stopped generating because it was unloaded");

template <typename T>
QString errorOf(QFuture<T> future) {
  // The tests read an empty result as success, which lets them write EXPECT_EQ(errorOf(x),
  // QString()) for a future that must not fail.
  return QString::fromStdString(test::errorOf(future));
}

class AiServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage_ = std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs_.filePath("prefs.json")));
    service_ = std::make_unique<AiService>(storage_, models_.options());
    // Neither connection names a context object, so the lambdas run in the thread that emits. The
    // notices are queued to the test thread, so events_ needs no lock.
    QObject::connect(service_.get(), &AiService::modelLoaded,
                     [this](AiModel model) { events_.append("loaded " + enumName(model)); });
    QObject::connect(service_.get(), &AiService::modelUnloaded,
                     [this](AiModel model) { events_.append("unloaded " + enumName(model)); });
  }

  // Callers look only at whether the parse succeeds and which model it loads; the draft itself is
  // not compared.
  QFuture<TaskDraft> parse(AiModel model) {
    return service_->parse(QStringLiteral("купить молоко"), model, {}, QDateTime::currentDateTime());
  }

  // Starts a free chat that runs until its budget unless stopped; returns once its first piece has arrived.
  QFuture<void> startLongChat(AiModel model) {
    QFuture<void> chat = service_->chat({{AiMessageRole::user, QStringLiteral("Tell me a long story")}}, model,
                                        service_.get(), [this](const QString& piece) { pieces_.append(piece); });
    // A fatal ASSERT can't be used here, because it needs a function that returns void and this
    // one returns the chat's future.
    EXPECT_TRUE(test::waitUntil([this] { return !pieces_.isEmpty(); }));
    return chat;
  }

  // Each call overwrites the same dictation.wav, so one transcription has to finish before the
  // next file is written. The QFile closes on return, so the bytes are on disk before the service
  // opens the path.
  QString writeWav(int samples) {
    const QString path = prefs_.filePath("dictation.wav");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::silentWav(samples));
    return path;
  }

  // Takes in what is already queued but waits for nothing, so call it only after the futures of
  // the test have finished. Where an unload may still be under way, use test::waitUntil instead.
  void settle() {
    // Loaded and unloaded notices are queued to this thread.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  // The folder and the model files are declared before service_ and so destroyed after it; they
  // stay on disk for as long as the service exists.
  QTemporaryDir prefs_;
  test::AiTestModels models_;
  std::shared_ptr<LocaleStorageImpl> storage_;
  std::unique_ptr<AiService> service_;
  QStringList events_;
  QStringList pieces_;
};

}  // namespace

TEST_F(AiServiceTest, LoadsAModelOnceForRepeatedTasks) {
  models_.installModelFile(AiModel::qwen06b);
  test::await(parse(AiModel::qwen06b));
  // This parse must find the model still loaded: a reload would add a second "loaded qwen06b" to
  // events_.
  test::await(parse(AiModel::qwen06b));
  settle();
  EXPECT_EQ(events_, QStringList{"loaded qwen06b"});
  EXPECT_EQ(service_->loadedModel(), AiModel::qwen06b);
}

// The order of the notices is the point: "unloaded qwen06b" comes before "loaded qwen17b", so the
// two models are not held together. The third parse asks for the model already loaded and adds no
// notice.
TEST_F(AiServiceTest, SwapsModelsOneAtATime) {
  models_.installModelFile(AiModel::qwen06b, 1);
  models_.installModelFile(AiModel::qwen17b, 2);
  test::await(parse(AiModel::qwen06b));
  test::await(parse(AiModel::qwen17b));
  test::await(parse(AiModel::qwen17b));
  settle();
  EXPECT_EQ(events_, (QStringList{"loaded qwen06b", "unloaded qwen06b", "loaded qwen17b"}));
  EXPECT_EQ(service_->loadedModel(), AiModel::qwen17b);
}

TEST_F(AiServiceTest, MissingFilesFailAndLeaveNoModelLoaded) {
  models_.installModelFile(AiModel::qwen06b);
  models_.installModelFile(AiModel::qwenAsr06b);  // the projector is missing
  test::await(parse(AiModel::qwen06b));

  // The model file is there, but a speech model with a projector counts as downloaded only with
  // both files, so the message is the same as for a model with no files at all.
  EXPECT_EQ(errorOf(service_->transcribe(AiModel::qwenAsr06b, writeWav(160))),
            QStringLiteral("qwenAsr06b is not downloaded"));
  EXPECT_EQ(errorOf(parse(AiModel::qwen17b)), QStringLiteral("qwen17b is not downloaded"));
  settle();
  // A request that can't be met still costs the loaded model its place: qwen06b is gone once both
  // requests have failed, and nothing has replaced it.
  EXPECT_EQ(events_, (QStringList{"loaded qwen06b", "unloaded qwen06b"}));
  EXPECT_EQ(service_->loadedModel(), std::nullopt);
}

TEST_F(AiServiceTest, AFileThatDoesNotLoadLeavesNoModelLoaded) {
  models_.installModelFile(AiModel::qwen06b);
  // These files exist, so the "is not downloaded" answer doesn't apply and the failure has to come
  // from loading them.
  models_.installFile(aiModelInfo(AiModel::qwen17b).modelUri, "not a model");
  models_.installModelFile(AiModel::qwenAsr17b);
  models_.installFile(*aiModelInfo(AiModel::qwenAsr17b).projectorUri, "not a projector");

  EXPECT_TRUE(errorOf(parse(AiModel::qwen17b)).startsWith(QStringLiteral("Failed to load the model file")));
  EXPECT_EQ(service_->loadedModel(), std::nullopt);
  // Here the model file is a good one and only the projector is bad. The service must not keep the
  // half that did load, so loadedModel() has to be empty afterwards.
  EXPECT_TRUE(errorOf(service_->transcribe(AiModel::qwenAsr17b, writeWav(160)))
                  .startsWith(QStringLiteral("Failed to load the projector file")));
  EXPECT_EQ(service_->loadedModel(), std::nullopt);
  EXPECT_EQ(errorOf(parse(AiModel::qwen06b)), QString());  // the next task starts afresh
  EXPECT_EQ(service_->loadedModel(), AiModel::qwen06b);
}

TEST_F(AiServiceTest, PauseStopsTheRunningGenerationBeforeUnloading) {
  models_.installModelFile(AiModel::qwen06b, 1, -30.0F);
  QFuture<void> chat = startLongChat(AiModel::qwen06b);
  ASSERT_NE(service_->lifecycleListener(), nullptr);
  // Goes through the listener and not through handlePause(), so the connection between the two is
  // tested as well.
  service_->lifecycleListener()->notifyPaused();

  EXPECT_EQ(errorOf(chat), kStopped);
  // The chat's failure can reach the test before the unloaded notice does, so this waits where a
  // single look at events_ could come too early.
  EXPECT_TRUE(test::waitUntil([this] { return events_.endsWith("unloaded qwen06b"); }));
  EXPECT_EQ(service_->loadedModel(), std::nullopt);
}

TEST_F(AiServiceTest, DeleteStopsTheGenerationThenRemovesTheFiles) {
  models_.installModelFile(AiModel::qwen06b, 1, -30.0F);
  QFuture<void> chat = startLongChat(AiModel::qwen06b);
  // Asked for while the chat is still streaming from the same file. The chat has to end with
  // kStopped, and the removal itself has to succeed.
  QFuture<void> removal = service_->deleteModel(AiModel::qwen06b);

  EXPECT_EQ(errorOf(chat), kStopped);
  EXPECT_EQ(errorOf(removal), QString());
  EXPECT_FALSE(test::await(service_->isDownloaded(AiModel::qwen06b)));
  EXPECT_EQ(service_->loadedModel(), std::nullopt);
  // isDownloaded() would be false with just one file missing, so the disk is checked too: the
  // whole folder of the entry must be gone.
  EXPECT_FALSE(QFileInfo::exists(models_.manager().entryFolder(aiModelInfo(AiModel::qwen06b).modelUri)));
}

// A task for another model (a dictation while a chat answer streams) waits for the running one instead of
// cutting it off; the worker swaps the models in between.
TEST_F(AiServiceTest, ATaskForAnotherModelWaitsForTheRunningGeneration) {
  models_.installModelFile(AiModel::qwen06b, 1, -30.0F);
  models_.installModelFile(AiModel::qwen17b, 2);
  // The content of this file decides the answer: the text after "ok" comes back as the transcript,
  // here "call the dentist".
  models_.installFile(aiModelInfo(AiModel::whisperTiny).modelUri, "ok call the dentist\n");
  models_.installFile(*aiModelInfo(AiModel::whisperTiny).tokenizerUri, "{}");
  QStringList order;
  QFuture<void> chat = startLongChat(AiModel::qwen06b);
  // With service_ as context the continuations run in its thread, which is the test's, so order
  // needs no lock. A chat that was cut off would show up as "chat failed" instead of "chat".
  chat.then(service_.get(), [&] { order << "chat"; }).onFailed(service_.get(), [&] { order << "chat failed"; });
  QFuture<QString> transcript = service_->transcribe(AiModel::whisperTiny, writeWav(1600));
  transcript.then(service_.get(), [&](const QString&) { order << "transcript"; });
  QFuture<TaskDraft> task = parse(AiModel::qwen17b);

  EXPECT_EQ(errorOf(chat), QString());
  EXPECT_GT(pieces_.size(), 1);
  EXPECT_EQ(test::await(transcript), QStringLiteral("call the dentist"));
  EXPECT_EQ(errorOf(task), QString());
  settle();
  EXPECT_EQ(order, (QStringList{"chat", "transcript"}));
  // The speech model ran between the two language models and appears only through the unload of
  // qwen06b that it needed; it sends no loaded notice of its own.
  EXPECT_EQ(events_, (QStringList{"loaded qwen06b", "unloaded qwen06b", "loaded qwen17b"}));
}

// A cancelled task (its editor closed) is one nobody waits for: it never loads its model, and the task behind it
// runs as soon as the worker is free.
TEST_F(AiServiceTest, ACancelledTaskGivesWayToTheNextOne) {
  models_.installModelFile(AiModel::qwen06b, 1, -30.0F);
  models_.installModelFile(AiModel::qwen17b, 2);
  QFuture<void> chat = startLongChat(AiModel::qwen06b);
  QFuture<TaskDraft> unwanted = parse(AiModel::qwen17b);
  QFuture<TaskDraft> next = parse(AiModel::qwen06b);
  // The waiting parse is cancelled before the chat. The other way round, the worker could become
  // free and begin the unwanted parse, which would load qwen17b.
  unwanted.cancel();
  chat.cancel();

  // This parse wants the same model as the chat, so a single "loaded qwen06b" is enough to prove
  // that qwen17b was never loaded in between.
  EXPECT_EQ(errorOf(next), QString());
  settle();
  EXPECT_TRUE(unwanted.isCanceled());
  EXPECT_EQ(events_, QStringList{"loaded qwen06b"}) << "the cancelled parse swapped the models";
}

TEST_F(AiServiceTest, APauseWhileParsingStopsTheParse) {
  models_.installModelFile(AiModel::qwen06b);
  // The pause lands once the model is loaded, while the prompt is read or the answer written; a parse that
  // finished first is tried again.
  int stopped = 0;
  for (int attempt = 0; attempt < 10 && stopped == 0; ++attempt) {
    // Without this, the "loaded" entry of an earlier attempt would satisfy the wait below before
    // the new parse had loaded anything.
    events_.clear();
    QFuture<TaskDraft> task = parse(AiModel::qwen06b);
    ASSERT_TRUE(test::waitUntil([this] { return events_.contains("loaded qwen06b"); }));
    service_->handlePause();
    const QString error = errorOf(task);
    EXPECT_TRUE(error.isEmpty() || error == kStopped) << error.toStdString();
    if (error == kStopped) ++stopped;
    // The next attempt must begin with no model loaded, or its parse would reuse the old one and
    // send no new "loaded" notice to wait for.
    EXPECT_TRUE(test::waitUntil([this] { return service_->loadedModel() == std::nullopt; }));
  }
  // The loop ends at the first stopped parse, so the count is 1 or 0; 0 means that ten parses all
  // finished before their pause.
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(errorOf(parse(AiModel::qwen06b)), QString());  // the next parse loads the model again
}

TEST_F(AiServiceTest, ExitRequestUnloadsBeforeAnswering) {
  models_.installModelFile(AiModel::qwen06b);
  test::await(parse(AiModel::qwen06b));
  // The answer may come only after the unload, so loadedModel() is read straight after it with no
  // further wait.
  EXPECT_TRUE(test::await(service_->lifecycleListener()->requestExit()));
  EXPECT_EQ(service_->loadedModel(), std::nullopt);
}

TEST_F(AiServiceTest, QuittingWaitsForTheUnload) {
  models_.installModelFile(AiModel::qwen06b, 1, -30.0F);
  QFuture<void> chat = startLongChat(AiModel::qwen06b);
  // What the event loop emits as it ends; the handler returns only once the model is unloaded.
  ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
  // Read without waiting: the signal was delivered directly, so its handlers have already run to
  // their end.
  EXPECT_EQ(service_->loadedModel(), std::nullopt);
  EXPECT_EQ(errorOf(chat), kStopped);
}

// A reply outlives the screens that asked for it, but not its chat: deleting the chat stops it, and the
// assistant is free for the next task.
TEST_F(AiServiceTest, StoppingAChatsRepliesStopsOnlyThatChats) {
  models_.installModelFile(AiModel::qwen06b, 1, -30.0F);
  // Both replies use the same model and prompt and write to the same pieces_; only the chat id
  // tells them apart.
  const auto longChat = [this](std::int64_t chatId) {
    return service_->chat(
        {{AiMessageRole::user, QStringLiteral("Tell me a long story")}}, AiModel::qwen06b, service_.get(),
        [this](const QString& piece) { pieces_.append(piece); }, chatId);
  };
  QFuture<void> running = longChat(5);
  QFuture<void> queued = longChat(6);
  ASSERT_TRUE(test::waitUntil([this] { return !pieces_.isEmpty(); }));
  // No reply belongs to chat 7, so this call must change nothing; the reply of chat 5 is stopped
  // by the next one.
  service_->stopChatReplies(7);
  service_->stopChatReplies(5);

  EXPECT_TRUE(test::waitUntil([&running] { return running.isFinished(); }));
  // Stopping a chat's replies cancels the future, unlike a pause or a deletion of the model, which
  // fail it with kStopped.
  EXPECT_TRUE(running.isCanceled());
  ASSERT_FALSE(queued.isFinished()) << "the other chat's reply runs on";
  // Counted after the reply of chat 5 has finished. More than five further pieces then show that
  // the reply of chat 6 is being generated and not just waiting.
  const qsizetype piecesBefore = pieces_.size();
  EXPECT_TRUE(test::waitUntil([&] { return pieces_.size() > piecesBefore + 5; }));
  service_->stopChatReplies(6);
  EXPECT_TRUE(test::waitUntil([&queued] { return queued.isFinished(); }));
  EXPECT_EQ(errorOf(parse(AiModel::qwen06b)), QString());
  service_->stopChatReplies(6);  // a finished reply is forgotten
}

TEST_F(AiServiceTest, ChatDeliversEveryPieceBeforeItFinishes) {
  models_.installModelFile(AiModel::qwen06b, 3, 2.0F);
  // Minus one stands for "not finished yet", since zero would be a possible number of pieces.
  qsizetype piecesAtEnd = -1;
  QFuture<void> chat = service_->chat({{AiMessageRole::user, QStringLiteral("hi")}}, AiModel::qwen06b, service_.get(),
                                      [this](const QString& piece) { pieces_.append(piece); });
  chat.then(service_.get(), [&] { piecesAtEnd = pieces_.size(); });
  ASSERT_TRUE(test::waitUntil([&] { return piecesAtEnd >= 0; }));
  // If the end of the chat overtook its last pieces, the count taken in the continuation would be
  // lower than the final one.
  EXPECT_EQ(piecesAtEnd, pieces_.size());
  for (const QString& piece : pieces_) EXPECT_FALSE(piece.isEmpty());
  EXPECT_TRUE(isValidUtf8(pieces_.join(QString()).toStdString()));
}

TEST_F(AiServiceTest, ALongConversationIsTrimmedInsteadOfFailing) {
  models_.installModelFile(AiModel::qwen06b);
  std::vector<AiMessage> conversation;
  // Forty messages of a little over 300 characters each make about 12,470 characters, with user
  // and assistant taking turns from message 0 on.
  for (int i = 0; i < 40; ++i) {
    conversation.push_back({i % 2 == 0 ? AiMessageRole::user : AiMessageRole::assistant,
                            QStringLiteral("message %1: ").arg(i) + QString(300, QLatin1Char('x'))});
  }
  const QString error = errorOf(service_->chatTurn(conversation, AiModel::qwen06b, {}));
  // Either outcome shows that the prompt was accepted: the answer is complete, or it ran out of
  // room while being written. An error about the length of the conversation would fail here.
  EXPECT_TRUE(error.isEmpty() || error == QStringLiteral("The model's answer was cut off before it was complete"))
      << error.toStdString();
}

TEST_F(AiServiceTest, SelectionIsStoredUnderTheKindsKey) {
  EXPECT_EQ(service_->getSelectedModel(AiModelKind::task), std::nullopt);
  test::await(service_->setSelectedModel(AiModelKind::task, AiModel::qwen17b));
  test::await(service_->setSelectedModel(AiModelKind::speech, AiModel::parakeetTdt));
  EXPECT_EQ(storage_->getString(QStringLiteral("ai_model")), QStringLiteral("qwen17b"));
  EXPECT_EQ(storage_->getString(QStringLiteral("ai_speech_model")), QStringLiteral("parakeetTdt"));
  EXPECT_EQ(service_->getSelectedModel(AiModelKind::task), AiModel::qwen17b);

  test::await(service_->setSelectedModel(AiModelKind::task, std::nullopt));
  // Choosing no model removes the key; it does not store an empty text.
  EXPECT_EQ(storage_->getString(QStringLiteral("ai_model")), std::nullopt);
  EXPECT_EQ(service_->getSelectedModel(AiModelKind::task), std::nullopt);

  // A stored name that matches no known model reads as no selection and does not fail, so callers
  // need no special case for it.
  test::await(storage_->setString(QStringLiteral("ai_speech_model"), QStringLiteral("whisperLarge")));
  EXPECT_EQ(service_->getSelectedModel(AiModelKind::speech), std::nullopt);
}

TEST_F(AiServiceTest, DownloadedMeansEveryFileIsCached) {
  models_.installModelFile(AiModel::qwenAsr06b);
  // One of the model's two files is present, which is not enough; the answer changes once the
  // projector is added.
  EXPECT_FALSE(test::await(service_->isDownloaded(AiModel::qwenAsr06b)));
  models_.installFile(*aiModelInfo(AiModel::qwenAsr06b).projectorUri, "projector");
  EXPECT_TRUE(test::await(service_->isDownloaded(AiModel::qwenAsr06b)));
  EXPECT_FALSE(test::await(service_->isDownloaded(AiModel::qwen17b)));
  test::await(service_->deleteModel(AiModel::qwenAsr06b));
  EXPECT_FALSE(test::await(service_->isDownloaded(AiModel::qwenAsr06b)));
}

TEST_F(AiServiceTest, LiteRtTranscriptionUnloadsTheLanguageModel) {
  models_.installModelFile(AiModel::qwen06b);
  // The reply replaces <chunks> with the sizes of the audio chunks received, and the blanks around
  // the text are trimmed.
  models_.installFile(aiModelInfo(AiModel::whisperTiny).modelUri, "ok  heard <chunks>  \n");
  models_.installFile(*aiModelInfo(AiModel::whisperTiny).tokenizerUri, "{}");
  test::await(parse(AiModel::qwen06b));

  // 4000 samples are passed on in chunks of at most 1600, so the sizes are 1600, 1600 and the
  // remaining 800.
  EXPECT_EQ(test::await(service_->transcribe(AiModel::whisperTiny, writeWav(4000))),
            QStringLiteral("heard 1600,1600,800"));
  EXPECT_EQ(service_->loadedModel(), std::nullopt);
  EXPECT_EQ(errorOf(service_->transcribe(AiModel::moonshineTiny, writeWav(10))),
            QStringLiteral("moonshineTiny is not downloaded"));
}
