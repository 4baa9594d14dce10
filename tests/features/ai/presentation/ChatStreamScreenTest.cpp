#include <gtest/gtest.h>

#include <QPromise>
#include <QQuickItem>

#include "AiTestModels.h"
#include "AppMainFixture.h"
#include "LongChatText.h"
#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "features/ai/data/ChatRepository.h"
#include "features/ai/notifiers/ChatReplyNotifier.h"
#include "features/ai/presentation/ChatMessagesModel.h"

using namespace vellora;

namespace {

// A reply streaming into the chat screen of the real shell, its pieces given by the test.
class ChatStreamScreenTest : public test::AppMainFixture {
 protected:
  void TearDown() override {
    settle(500);
    AppMainFixture::TearDown();
  }

  void openNewChat() {
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en"));
    ready = std::make_unique<test::ReadyTaskModel>(dir.filePath("ai-preferences.json"));
    app->scope().overrideWith(aiModelsNotifier, ready->notifier);
    test::await(ready->notifier->loaded());
    auto replies = std::make_shared<ChatReplyNotifier>(*app->started().container->database, ready->notifier);
    replies->setAssistant(
        {.turn = {},
         .chat = [this](const std::vector<AiMessage>&, AiModel, QObject*, std::function<void(const QString&)> onPiece) {
           stream = std::make_shared<QPromise<void>>();
           stream->start();
           piece = std::move(onPiece);
           return stream->future();
         }});
    app->scope().overrideWith(chatReplyNotifier, replies);
    ASSERT_NO_FATAL_FAILURE(openShellPage("chat"));
    ASSERT_NE(waitFor("aiChatsScreen"), nullptr);
    ASSERT_NO_FATAL_FAILURE(tapNamed("newChatButton"));
    ASSERT_NE(waitFor("chatInput"), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return chatModel() && chatModel()->property("loaded").toBool(); }, 10000));
  }
  void ask(const char* text) {
    ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
    type(text);
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return stream != nullptr && chatModel()->property("streaming").toBool(); }));
  }
  [[nodiscard]] QObject* chatModel() const {
    QQuickItem* screen = find("aiChatScreen");
    return screen ? screen->property("model").value<QObject*>() : nullptr;
  }
  [[nodiscard]] ChatMessagesModel* messages() const {
    return qobject_cast<ChatMessagesModel*>(chatModel()->property("messages").value<QObject*>());
  }
  [[nodiscard]] std::vector<ChatMessage> stored() const {
    const std::int64_t chatId = chatModel()->property("chatId").toLongLong();
    return test::await(ChatRepository(*app->started().container->database).messages(chatId));
  }
  // The plain text the assistant's bubbles draw, in order.
  [[nodiscard]] QString drawn() const {
    QString all;
    for (QQuickItem* text : itemsNamed("assistantText")) {
      QString plain;
      QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, plain), Q_ARG(int, 0),
                                Q_ARG(int, text->property("length").toInt()));
      all += plain;
    }
    return all;
  }

  std::unique_ptr<test::ReadyTaskModel> ready;
  std::shared_ptr<QPromise<void>> stream;
  std::function<void(const QString&)> piece;
};

// A burst of pieces reaches the bubble with the next frame, all of it; the stop square, clicked mid-reply, ends the
// generation and keeps what was written, on screen and stored, with the pieces that had come but not been drawn.
TEST_F(ChatStreamScreenTest, PiecesShowAFrameLaterAndStopKeepsWhatWasWritten) {
  ASSERT_NO_FATAL_FAILURE(openNewChat());
  ASSERT_NO_FATAL_FAILURE(ask("Tell me about the move"));
  ASSERT_NE(waitFor("typingDots"), nullptr) << "the dots until the first piece";
  QString sent;
  for (int i = 0; i < 300; ++i) {
    const QString word = QStringLiteral("word%1 ").arg(i) + (i % 60 == 59 ? "\n\n" : "");
    piece(word);
    sent += word;
  }
  ASSERT_TRUE(test::waitUntil([&] { return drawn().contains("word299"); }));
  EXPECT_EQ(find("typingDots"), nullptr);
  EXPECT_EQ(find("sendButton")->property("icon").toString(), "stop");

  piece("and the last words");
  ASSERT_NO_FATAL_FAILURE(tapNamed("sendButton"));
  EXPECT_TRUE(stream->future().isCanceled()) << "the generation is told to stop";
  ASSERT_TRUE(test::waitUntil([&] { return !chatModel()->property("busy").toBool(); }));
  piece(" after the stop");
  const QString kept = (sent + "and the last words").trimmed();
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 2; }));
  EXPECT_EQ(stored()[1].content, kept);
  settle();
  EXPECT_TRUE(drawn().contains("and the last words"));
  EXPECT_FALSE(drawn().contains("after the stop"));
  EXPECT_EQ(find("sendButton")->property("icon").toString(), "arrow_upward");
}

// Past the length of a part the reply shows its first part and "Show more" while it still streams; the button,
// pressed from the keyboard, shows every part, and the last one goes on growing; the rows stay when it ends.
TEST_F(ChatStreamScreenTest, ALongReplyKeepsShowMoreWhileItStreams) {
  ASSERT_NO_FATAL_FAILURE(openNewChat());
  ASSERT_NO_FATAL_FAILURE(ask("Write a long essay"));
  const QString reply = test::longChatText(2 * ChatMessagesModel::kPartLength + 500);
  const std::vector<qsizetype> ends = ChatMessagesModel::partEnds(reply);
  ASSERT_EQ(ends.size(), 3U);
  // Past the second part's window, so that its cut is final.
  const qsizetype second = ends[0] + ChatMessagesModel::kPartLength + 100;
  for (qsizetype at = 0; at < second; at += 50) piece(reply.mid(at, std::min<qsizetype>(50, second - at)));
  ASSERT_NE(waitFor("showMoreButton"), nullptr);
  EXPECT_TRUE(chatModel()->property("streaming").toBool());
  ASSERT_TRUE(tabTo("showMoreButton"));
  press(Qt::Key_Space);
  ASSERT_TRUE(test::waitUntil([&] { return find("showMoreButton") == nullptr; }));
  QQuickItem* list = find("chatMessages");
  ASSERT_TRUE(test::waitUntil([&] { return list->property("count").toInt() == 1 + 3; }))
      << "the question, two finished parts and the growing one";
  for (qsizetype at = second; at < reply.size(); at += 50) piece(reply.mid(at, 50));
  ASSERT_TRUE(test::waitUntil(
      [&] { return messages()->index(3).data(ChatMessagesModel::TextRole).toString() == reply.mid(ends[1]); }));
  stream->finish();
  ASSERT_TRUE(test::waitUntil([&] { return !chatModel()->property("busy").toBool(); }));
  EXPECT_EQ(list->property("count").toInt(), 4) << "the parts stay shown";
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 2; }));
  EXPECT_EQ(stored()[1].content, reply.trimmed());
}

}  // namespace
