/*
 * Runs ChatRepository on a database file and checks both what it returns and the rows it leaves
 * behind. Titles and row counts are read through RawDatabase, apart from the repository, so a
 * wrong write can't be hidden by a read that is wrong in the same way. Calls are awaited one by
 * one, but a watch updates later by itself, so its test waits for each new value. Titles matter
 * most: they come from the first user message unless the user has set one.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "DatabaseFixture.h"
#include "TestHelpers.h"
#include "features/ai/data/ChatRepository.h"

using namespace vellora;

namespace {

class ChatRepositoryTest : public test::DatabaseFixture {
 protected:
  // newChat() puts its chats under project 1 unless told otherwise, and the watch test also uses
  // project 2, so both rows are added first.
  void SetUp() override {
    run([](DbSession& s) {
      s.execute("INSERT INTO projects (id, name) VALUES (1, 'Home')");
      s.execute("INSERT INTO projects (id, name) VALUES (2, 'Work')");
    });
  }
  Chat newChat(std::int64_t projectId = 1) { return test::await(repo.createChat(projectId)); }
  // The chat must exist, because front() needs at least one row.
  QString titleOf(std::int64_t chatId) {
    return QString::fromStdString(
        test::RawDatabase(path()).rows("SELECT title FROM chats WHERE id = " + std::to_string(chatId)).front());
  }
  QStringList contents(std::int64_t chatId) {
    QStringList texts;
    for (const ChatMessage& message : test::await(repo.messages(chatId))) texts.append(message.content);
    return texts;
  }

  ChatRepository repo{db()};
};

TEST(ChatTitleTest, TheFirstLineCutAtFortyUnitsWithoutSplittingAPair) {
  const QString forty(40, QLatin1Char('a'));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  struct Case {
    const char* name;
    QString text;
    QString title;
  };
  // The limit is 40 UTF-16 units, and the ellipsis comes on top of it. With 39 letters an emoji
  // would take units 40 and 41, so it is dropped whole; with 38 it takes 39 and 40 and stays.
  // Blanks and empty lines at the start are skipped, but blanks at the end of the first line are
  // kept.
  const Case cases[] = {
      {"forty units stay", forty, forty},
      {"forty-one are cut", forty + "b", forty + QChar(0x2026)},
      {"blanks before go, the first line stays with its own blanks", "  \n Plan the trip  \nthen pack",
       "Plan the trip  "},
      {"an emoji across the cut goes whole", QString(39, QLatin1Char('a')) + emoji + "tail",
       QString(39, QLatin1Char('a')) + QChar(0x2026)},
      {"an emoji just before the cut stays", QString(38, QLatin1Char('a')) + emoji + "tail",
       QString(38, QLatin1Char('a')) + emoji + QChar(0x2026)},
      {"only blanks", "   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatRepository::titleFrom(c.text), c.title) << c.name;
}

TEST_F(ChatRepositoryTest, OnlyTheFirstUserMessageOfAnUntitledChatTitlesIt) {
  const Chat chat = newChat();
  EXPECT_EQ(chat.title, "");
  EXPECT_EQ(chat.projectId, 1);
  EXPECT_TRUE(chat.createdAt.isValid());

  test::await(repo.addMessage(chat.id, "Hello from the assistant", false));
  EXPECT_EQ(titleOf(chat.id), "") << "an assistant message titles nothing";
  // The title loses the leading blanks and the second line, while the stored message keeps both.
  test::await(repo.addMessage(chat.id, "  Plan my week\nwith details", true));
  EXPECT_EQ(titleOf(chat.id), "Plan my week");
  test::await(repo.addMessage(chat.id, "Second question", true));
  EXPECT_EQ(titleOf(chat.id), "Plan my week");
  EXPECT_EQ(contents(chat.id),
            (QStringList{"Hello from the assistant", "  Plan my week\nwith details", "Second question"}))
      << "content is stored unchanged, oldest first";

  const Chat named = newChat();
  // Renaming trims both ends. It also gives the chat a title, so the user message that follows no
  // longer sets one.
  test::await(repo.renameChat(named.id, "  Groceries  "));
  EXPECT_EQ(titleOf(named.id), "Groceries");
  test::await(repo.addMessage(named.id, "Milk and bread", true));
  EXPECT_EQ(titleOf(named.id), "Groceries") << "a title the user set stays";
}

TEST_F(ChatRepositoryTest, DeletingAChatTakesOnlyItsOwnMessagesAndLaterMessagesFail) {
  const Chat first = newChat();
  const Chat second = newChat();
  test::await(repo.addMessage(first.id, "one", true));
  test::await(repo.addMessage(second.id, "two", true));
  test::await(repo.addMessage(second.id, "three", false, QString("{}")));

  test::await(repo.deleteChat(second.id));
  EXPECT_EQ(contents(first.id), QStringList{"one"});
  // Three messages were added and two of them belonged to the deleted chat, so one is left.
  EXPECT_EQ(test::RawDatabase(path()).rows("SELECT COUNT(*) FROM chat_messages").front(), "1");
  EXPECT_EQ(test::RawDatabase(path()).rows("SELECT id FROM chats"), std::vector<std::string>{std::to_string(first.id)});

  // A reply that ends after its chat is gone stores nothing.
  EXPECT_EQ(failure(repo.addMessage(second.id, "late reply", false)),
            "Chat " + std::to_string(second.id) + " not found");
  // The refused message must leave no row behind, so the count is the same as before.
  EXPECT_EQ(test::RawDatabase(path()).rows("SELECT COUNT(*) FROM chat_messages").front(), "1");
}

TEST_F(ChatRepositoryTest, AProjectsChatsAreWatchedNewestFirst) {
  const Chat older = newChat();
  // Belongs to the other project, so the watch on project 1 must not show it: the first list has
  // one chat, not two.
  newChat(2);
  const auto watch = repo.watchChats(1);
  // The watch holds no value until its first result has arrived, so it must not be read before
  // this.
  ASSERT_TRUE(test::waitUntil([&] { return watch->value().has_value(); }));
  ASSERT_EQ(watch->value()->size(), 1U);

  const Chat newer = newChat();
  ASSERT_TRUE(test::waitUntil([&] { return watch->value()->size() == 2; }));
  EXPECT_EQ(watch->value()->at(0).id, newer.id);
  EXPECT_EQ(watch->value()->at(1).id, older.id);

  test::await(repo.renameChat(older.id, "Renamed"));
  // Still at index 1: the order follows creation, and a rename does not move a chat to the front.
  ASSERT_TRUE(test::waitUntil([&] { return watch->value()->at(1).title == "Renamed"; }));
}

TEST_F(ChatRepositoryTest, SetTasksReplacesOnlyTheProposalText) {
  const Chat chat = newChat();
  const std::int64_t id = test::await(repo.addMessage(chat.id, "Here are tasks", false, QString("first")));
  // Addressed by the message's id, not the chat's. The text, the sender and the number of messages
  // must stay as they were.
  test::await(repo.setTasks(id, "second"));
  const std::vector<ChatMessage> messages = test::await(repo.messages(chat.id));
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].tasks, QString("second"));
  EXPECT_EQ(messages[0].content, "Here are tasks");
  EXPECT_FALSE(messages[0].isUser);
}

}  // namespace
