#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include "AiTestModels.h"
#include "LongChatText.h"
#include "TestHelpers.h"
#include "TinyModelWriter.h"
#include "TodoRepositoryFixture.h"
#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "core/storage/LocaleStorageImpl.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ChatRepository.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/notifiers/ChatReplyNotifier.h"
#include "features/ai/presentation/AiChatScreenModel.h"
#include "features/ai/presentation/ChatMessagesModel.h"
#include "features/project/notifiers/ActiveProjectNotifier.h"
#include "features/project/notifiers/ProjectProviders.h"

using namespace vellora;

namespace {

using M = ChatMessagesModel;

QString rowText(const M& model, int row) { return model.index(row).data(M::TextRole).toString(); }

// However many pieces come between two frames, the growing reply's row changes once, with all of them; what has
// come is its text at once, shown or not.
TEST(ChatStreamModel, PiecesShowOnceAFrameAllTogether) {
  M model;
  model.setMessages({{true, "Tell me"}});
  model.beginReply();
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy grew(&model, &M::replyGrew);
  QString sent;
  for (int i = 0; i < 500; ++i) {
    const QString piece = QStringLiteral("word%1 ").arg(i) + (i % 50 == 49 ? "\n\n" : "");
    model.appendPiece(piece);
    sent += piece;
  }
  EXPECT_EQ(changed.count(), 0) << "nothing is shown before the frame";
  EXPECT_EQ(model.replyText(), sent);
  ASSERT_TRUE(grew.wait(1000));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(grew.count(), 1);
  EXPECT_EQ(rowText(model, 1), sent);
  // Blanks before the reply's first word are not shown (the reply is stored trimmed).
  model.endReply({});
  model.beginReply();
  model.appendPiece(" \n ");
  model.showPieces();
  EXPECT_EQ(rowText(model, 1), "");
  model.appendPiece("Hi");
  model.showPieces();
  EXPECT_EQ(rowText(model, 1), "Hi");
}

// A growing reply is cut into parts where its whole text will be: past the first part it offers "Show more"
// while it streams, shows every part once that is pressed, and keeps its rows when it ends.
TEST(ChatStreamModel, AReplyLongerThanAPartKeepsItsPartsWhileItStreams) {
  const QString reply = test::longChatText(3 * M::kPartLength + 1234);
  const std::vector<qsizetype> ends = M::partEnds(reply);
  ASSERT_EQ(ends.size(), 4U);
  for (const bool pressed : {false, true}) {
    M model;
    model.setMessages({{true, "Write"}});
    model.beginReply();
    qsizetype fed = 0;
    const auto feed = [&](qsizetype until) {
      for (; fed < until; fed += 7) model.appendPiece(reply.mid(fed, std::min<qsizetype>(7, until - fed)));
      fed = until;
      model.showPieces();
    };
    feed(M::kPartLength);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(rowText(model, 1), reply.left(M::kPartLength));
    EXPECT_FALSE(model.index(1).data(M::MoreRole).toBool());
    EXPECT_TRUE(model.index(1).data(M::StreamingRole).toBool());

    // Past the second part's window: its cut is final.
    const qsizetype second = ends[0] + M::kPartLength + 10;
    feed(second);
    ASSERT_EQ(model.rowCount(), 2) << "the first part, then Show more";
    EXPECT_EQ(rowText(model, 1), reply.left(ends[0]));
    EXPECT_TRUE(model.index(1).data(M::MoreRole).toBool());
    EXPECT_FALSE(model.index(1).data(M::StreamingRole).toBool());
    EXPECT_LE(model.index(1).data(M::HtmlRole).toString().size(), 4 * M::kPartLength);

    if (pressed) {
      model.showMore(1);
      ASSERT_EQ(model.rowCount(), 4) << "two finished parts and the growing one";
      EXPECT_FALSE(model.index(1).data(M::MoreRole).toBool());
      EXPECT_EQ(rowText(model, 3), reply.mid(ends[1], second - ends[1]));
      EXPECT_TRUE(model.index(3).data(M::StreamingRole).toBool());
      EXPECT_TRUE(model.index(3).data(M::ContinuedRole).toBool());
    }
    feed(reply.size());
    const int rowsWhileStreaming = model.rowCount();
    EXPECT_EQ(rowsWhileStreaming, pressed ? 5 : 2);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.endReply(reply);
    EXPECT_EQ(model.rowCount(), rowsWhileStreaming) << "the rows stay when the reply ends";
    EXPECT_EQ(removed.count() + inserted.count(), 0);
    QString shown;
    for (int row = 1; row < model.rowCount(); ++row) {
      EXPECT_FALSE(model.index(row).data(M::StreamingRole).toBool());
      shown += rowText(model, row);
    }
    EXPECT_EQ(shown, pressed ? reply : reply.left(ends[0]));
    EXPECT_EQ(model.index(model.rowCount() - 1).data(M::MoreRole).toBool(), !pressed);
  }
}

// The chat screen's model over a real reply notifier and the service with a tiny model that writes a long answer
// fast: replies stopped at random moments, many times over, each keep and store exactly what was shown.
class ChatStopTest : public test::TodoRepositoryFixture {
 protected:
  void SetUp() override {
    addProject(1);
    chatId = test::await(chats.createChat(1)).id;
    // Wide enough that a token costs a little time, as a real model's does, so stops land mid-reply.
    const AiFileSource source = aiModelInfo(AiModel::qwen06b).modelUri;
    const ModelCacheManager cache = models.manager();
    QDir().mkpath(cache.entryFolder(source));
    test::writeTinyModel(cache.entryFolder(source) + '/' + source.fileName,
                         {.seed = 3, .endOfTextBias = -30, .embedding = 64, .feedForward = 128, .layers = 2});
    cache.record(source, source.fileName);
    test::await(service.setSelectedModel(AiModelKind::task, AiModel::qwen06b));
    notifier = std::make_shared<AiModelsNotifier>(service);
    test::await(notifier->loaded());
    scope.overrideWith(aiModelsNotifier, notifier);
    scope.overrideWith(chatReplyNotifier, std::make_shared<ChatReplyNotifier>(db(), notifier));
    scope.overrideWith(dependProvider,
                       std::make_shared<RootContainer>(RootContainer{
                           .database = std::shared_ptr<AppDatabase>(std::shared_ptr<void>(), &db()),
                           .todoRepository = std::shared_ptr<TodoRepository>(std::shared_ptr<void>(), &repo())}));
    const Project home = projects.add("Home");
    activeProject = std::make_shared<ActiveProjectNotifier>(projects, storage);
    scope.overrideWith(activeProjectProvider, activeProject);
    test::await(activeProject->setActiveProject(home));
  }

  [[nodiscard]] std::vector<ChatMessage> stored() { return test::await(chats.messages(chatId)); }

  ChatRepository chats{db()};
  std::int64_t chatId = 0;
  test::AiTestModels models;
  std::shared_ptr<LocaleStorageImpl> aiStorage = std::make_shared<LocaleStorageImpl>(
      std::make_shared<PreferenceStore>(QDir(dir_.path()).filePath("ai-preferences.json")));
  AiService service{aiStorage, models.options()};
  std::shared_ptr<AiModelsNotifier> notifier;
  test::FakeProjectRepository projects;
  test::FakeLocaleStorage storage;
  std::shared_ptr<ActiveProjectNotifier> activeProject;
  ProviderScope scope;
};

TEST_F(ChatStopTest, RepliesStoppedAtRandomMomentsKeepAndStoreWhatCame) {
  QRandomGenerator random(53);
  int withText = 0;
  constexpr int kStops = 100;
  // A few replies per chat (the first in an empty chat, the next ones after stopped replies), so that the prompt
  // stays short and the stops land in the generation.
  constexpr int kPerChat = 4;
  std::unique_ptr<AiChatScreenModel> model;
  for (int i = 0; i < kStops; ++i) {
    if (i % kPerChat == 0) {
      if (i > 0) chatId = test::await(chats.createChat(1)).id;
      model = std::make_unique<AiChatScreenModel>();
      model->setChatId(chatId);
      model->setScope(scope);
      ASSERT_TRUE(test::waitUntil([&] { return model->loaded(); }));
    }
    ChatMessagesModel& messages = *model->messages();
    const std::size_t before = stored().size();
    model->send(QStringLiteral("Tell me story %1").arg(i));
    ASSERT_TRUE(model->streaming()) << "stop " << i;
    // One stop in four anywhere in the first milliseconds (before the first piece, mostly); the others anywhere in
    // the first tenth of a second after the first piece, on a frame or between two.
    if (random.bounded(4) == 0) {
      QTest::qWait(int(random.bounded(20)));
    } else {
      test::waitUntil([&] { return !messages.replyText().isEmpty(); }, 10000);
      const int wait = int(random.bounded(100));
      if (wait > 0) QTest::qWait(wait);
    }
    const QString received = messages.replyText().trimmed();
    model->stop();
    ASSERT_FALSE(model->busy()) << "stop " << i;
    const int last = messages.rowCount() - 1;
    if (received.isEmpty()) {
      EXPECT_TRUE(messages.index(last).data(M::IsUserRole).toBool()) << "nothing came: no reply row, stop " << i;
      QTest::qWait(20);
      EXPECT_EQ(stored().size(), before + 1) << "only the question is stored, stop " << i;
      continue;
    }
    ++withText;
    EXPECT_FALSE(messages.index(last).data(M::IsUserRole).toBool()) << "stop " << i;
    EXPECT_EQ(messages.message(messages.messageCount() - 1).text, received) << "stop " << i;
    if (received.size() <= M::kPartLength) {
      EXPECT_EQ(rowText(messages, last), received) << "stop " << i;
    }
    ASSERT_TRUE(test::waitUntil([&] { return stored().size() == before + 2; })) << "stop " << i;
    const ChatMessage reply = stored().back();
    EXPECT_FALSE(reply.isUser);
    EXPECT_EQ(reply.content, received) << "the reply stored is what had come, stop " << i;
  }
  EXPECT_GT(withText, kStops / 2) << "most stops land mid-reply";
  // The model is free again at once: a stop ends the generation, it does not run on to its budget.
  chatId = test::await(chats.createChat(1)).id;
  model = std::make_unique<AiChatScreenModel>();
  model->setChatId(chatId);
  model->setScope(scope);
  ASSERT_TRUE(test::waitUntil([&] { return model->loaded(); }));
  model->send("One more");
  ASSERT_TRUE(test::waitUntil([&] { return !model->messages()->replyText().isEmpty(); }, 5000));
  model->stop();
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 2; }));
  const std::vector<ChatMessage> all = test::await(db().run([](DbSession& s) { return s.select(ChatMessages{}); }));
  ASSERT_GT(all.size(), std::size_t(kStops));
  for (const ChatMessage& message : all) EXPECT_FALSE(message.content.isEmpty()) << "no empty message is stored";
}

}  // namespace
