#include <gtest/gtest.h>

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include "AiTestModels.h"
#include "LongChatText.h"
#include "TestHelpers.h"
#include "TodoRepositoryFixture.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "core/storage/LocaleStorageImpl.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ChatCapacity.h"
#include "features/ai/data/ChatRepository.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/notifiers/ChatReplyNotifier.h"
#include "features/ai/presentation/AiChatScreenModel.h"
#include "features/ai/presentation/AiChatsScreenModel.h"
#include "features/project/notifiers/ActiveProjectNotifier.h"
#include "features/project/notifiers/ProjectProviders.h"

using namespace vellora;

namespace {

// Lets queued deliveries and writes run.
void settle() { QTest::qWait(100); }

TaskDraft task(const char* title, std::optional<std::int64_t> statusId = std::nullopt) {
  const QDateTime start = test::local(5, 3, 9);
  return TaskDraft(title, std::nullopt, start, start.addSecs(3600), TodoPriority::high, true, statusId, std::nullopt);
}

// The chat screen's model over a database of its own (chat 1 of project 1, whose statuses are 1, 2, 3), the real
// task repository and a ready tiny task model; the assistant's answers are scripted by the test.
class AiChatScreenModelTest : public test::TodoRepositoryFixture {
 protected:
  void SetUp() override {
    addProject(1);
    chatId = test::await(chats.createChat(1)).id;
    models.installModelFile(AiModel::qwen06b);
    test::await(service.setSelectedModel(AiModelKind::task, AiModel::qwen06b));
    notifier = std::make_shared<AiModelsNotifier>(service);
    test::await(notifier->loaded());
    scope.overrideWith(aiModelsNotifier, notifier);
    replies = std::make_shared<ChatReplyNotifier>(db(), notifier);
    replies->setAssistant(
        ChatAssistant{.turn =
                          [this](const std::vector<AiMessage>& history, AiModel, const std::vector<TodoStatusData>&) {
                            histories.push_back(history);
                            turn = std::make_shared<QPromise<ChatTurn>>();
                            turn->start();
                            return turn->future();
                          },
                      .chat =
                          [this](const std::vector<AiMessage>& history, AiModel, QObject*,
                                 std::function<void(const QString&)> onPiece) {
                            histories.push_back(history);
                            stream = std::make_shared<QPromise<void>>();
                            stream->start();
                            piece = std::move(onPiece);
                            return stream->future();
                          }});
    scope.overrideWith(chatReplyNotifier, replies);
    scope.overrideWith(dependProvider,
                       std::make_shared<RootContainer>(RootContainer{
                           .database = std::shared_ptr<AppDatabase>(std::shared_ptr<void>(), &db()),
                           .todoRepository = std::shared_ptr<TodoRepository>(std::shared_ptr<void>(), &repo())}));
    const Project home = projects.add("Home");
    activeProject = std::make_shared<ActiveProjectNotifier>(projects, storage);
    scope.overrideWith(activeProjectProvider, activeProject);
    test::await(activeProject->setActiveProject(home));
  }

  // A chat screen model on the chat, answering through the script of SetUp; loaded unless told not to wait.
  std::unique_ptr<AiChatScreenModel> open(bool waitForLoad = true) {
    auto model = std::make_unique<AiChatScreenModel>();
    model->setChatId(chatId);
    model->setScope(scope);
    if (!waitForLoad) return model;
    EXPECT_TRUE(test::waitUntil([&] { return model->loaded(); }));
    EXPECT_TRUE(test::waitUntil([&] { return model->statuses()->rowCount() == 3; }));
    return model;
  }
  // The task-mode turn asked for last, once it is asked for: a task-mode message is counted with the model's
  // tokenizer (its system prompt is long) before it goes.
  std::shared_ptr<QPromise<ChatTurn>> nextTurn() {
    EXPECT_TRUE(test::waitUntil([&] { return turn != nullptr; }));
    return std::exchange(turn, nullptr);
  }
  void answer(ChatTurn answer) {
    const auto asked = nextTurn();
    asked->addResult(std::move(answer));
    asked->finish();
  }
  void endStream() { stream->finish(); }
  // What is stored: "user: text" and "assistant: text" lines, oldest first.
  QStringList stored() {
    QStringList lines;
    for (const ChatMessage& message : test::await(chats.messages(chatId)))
      lines.append(QString(message.isUser ? "user: " : "assistant: ") + message.content);
    return lines;
  }
  // The model's rows: "user: text" and "assistant: text".
  static QStringList shown(AiChatScreenModel& model) {
    QStringList lines;
    ChatMessagesModel& messages = *model.messages();
    for (int row = 0; row < messages.rowCount(); ++row) {
      const QModelIndex index = messages.index(row);
      lines.append(QString(index.data(ChatMessagesModel::IsUserRole).toBool() ? "user: " : "assistant: ") +
                   index.data(ChatMessagesModel::TextRole).toString());
    }
    return lines;
  }
  // Sends a task-mode message and answers it with `tasks`; the card that comes once the reply is stored.
  ChatProposalModel* proposeTasks(AiChatScreenModel& model, std::vector<TaskDraft> tasks, bool linked) {
    model.setTaskMode(true);
    model.send("Plan the move");
    answer({.reply = "Here is a plan", .tasks = std::move(tasks), .linked = linked});
    const int index = model.messages()->messageCount() - 1;
    EXPECT_TRUE(test::waitUntil([&] { return model.proposalAt(index) != nullptr; }));
    return model.proposalAt(index);
  }
  [[nodiscard]] std::vector<std::string> taskTitles() {
    return rows(
        "SELECT title || ':' || IFNULL(status_id, '-') || ':' || IFNULL(project_id, '-') FROM todos ORDER BY id");
  }

  ChatRepository chats{db()};
  std::int64_t chatId = 0;
  test::AiTestModels models;
  std::shared_ptr<LocaleStorageImpl> aiStorage = std::make_shared<LocaleStorageImpl>(
      std::make_shared<PreferenceStore>(QDir(dir_.path()).filePath("ai-preferences.json")));
  AiService service{aiStorage, models.options()};
  std::shared_ptr<AiModelsNotifier> notifier;
  std::shared_ptr<ChatReplyNotifier> replies;
  test::FakeProjectRepository projects;
  test::FakeLocaleStorage storage;
  std::shared_ptr<ActiveProjectNotifier> activeProject;
  ProviderScope scope;

  std::vector<std::vector<AiMessage>> histories;
  std::shared_ptr<QPromise<ChatTurn>> turn;
  std::shared_ptr<QPromise<void>> stream;
  std::function<void(const QString&)> piece;
};

TEST_F(AiChatScreenModelTest, SendingIgnoresBlankTextAndSecondMessagesAndNeedsAModel) {
  const auto model = open();
  QSignalSpy sent(model.get(), &AiChatScreenModel::sent);
  QSignalSpy modelNeeded(model.get(), &AiChatScreenModel::modelNeeded);

  model->send("   \n ");
  EXPECT_EQ(sent.count(), 0);
  EXPECT_TRUE(histories.empty());

  model->send("  Hello there ");
  EXPECT_EQ(sent.count(), 1);
  EXPECT_TRUE(model->busy());
  EXPECT_TRUE(model->streaming());
  ASSERT_EQ(histories.size(), 1U);
  EXPECT_EQ(histories[0], (std::vector<AiMessage>{{AiMessageRole::user, "Hello there"}}));
  model->send("Another one");
  EXPECT_EQ(sent.count(), 1) << "a reply is being produced";
  EXPECT_EQ(histories.size(), 1U);
  piece("Hi! ");
  piece("How can I help?");
  endStream();
  ASSERT_TRUE(test::waitUntil([&] { return !model->busy(); }));
  EXPECT_EQ(shown(*model), (QStringList{"user: Hello there", "assistant: Hi! How can I help?"}));
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 2; }));
  EXPECT_EQ(stored(), (QStringList{"user: Hello there", "assistant: Hi! How can I help?"}));

  // The next turn sends the whole conversation.
  model->send("Thanks");
  ASSERT_EQ(histories.size(), 2U);
  EXPECT_EQ(histories[1].size(), 3U);
  endStream();
  ASSERT_TRUE(test::waitUntil([&] { return !model->busy(); }));

  // Without a ready model the model screen is asked for and nothing is stored.
  test::await(notifier->deleteModel(AiModel::qwen06b));
  model->send("Are you there?");
  EXPECT_EQ(modelNeeded.count(), 1);
  EXPECT_EQ(sent.count(), 2);
  settle();
  EXPECT_EQ(stored().size(), 3) << "the empty reply was not stored";
}

TEST_F(AiChatScreenModelTest, StoppingKeepsExactlyTheReceivedTextAndBeforeTheFirstPieceNothing) {
  const auto model = open();
  model->send("Tell me a story");
  model->stop();
  EXPECT_FALSE(model->busy());
  EXPECT_TRUE(stream->future().isCanceled()) << "the model is told to stop";
  piece("Too late");
  EXPECT_EQ(shown(*model), QStringList{"user: Tell me a story"});

  model->send("Again");
  piece("  Once upon ");
  piece("a time ");
  model->stop();
  piece("there was");
  EXPECT_EQ(shown(*model), (QStringList{"user: Tell me a story", "user: Again", "assistant: Once upon a time"}));
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 3; }));
  EXPECT_EQ(stored().last(), "assistant: Once upon a time");

  // A failing stream keeps what came, then the warning.
  model->send("Once more");
  piece("Part");
  stream->setException(std::make_exception_ptr(std::runtime_error("engine failed")));
  stream->finish();
  ASSERT_TRUE(test::waitUntil([&] { return !model->busy(); }));
  EXPECT_EQ(shown(*model).last(), QString("assistant: Part\n\n\u26A0\uFE0F The model couldn't answer. Try again."));
}

// The reply belongs to the chat, not to its screen: closing the screen (or the whole chats page) lets it go on,
// a screen opened meanwhile shows it growing, and it is stored when it ends however many screens came and went.
TEST_F(AiChatScreenModelTest, AReplyOutlivesItsScreenAndShowsInTheNextOne) {
  auto model = open();
  model->send("Write a long essay");
  piece("The beginning");
  model.reset();
  EXPECT_FALSE(stream->future().isCanceled()) << "the model goes on writing";
  piece(", the middle");

  auto reopened = open();
  EXPECT_TRUE(reopened->busy());
  EXPECT_TRUE(reopened->streaming());
  EXPECT_TRUE(reopened->messages()->replying());
  EXPECT_EQ(reopened->messages()->replyText(), "The beginning, the middle");
  reopened->send("Another one");
  EXPECT_EQ(histories.size(), 1U) << "the reply under way refuses a second message";
  piece(" and the end");
  EXPECT_EQ(reopened->messages()->replyText(), "The beginning, the middle and the end");
  reopened.reset();
  endStream();
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 2; }));
  EXPECT_EQ(stored(), (QStringList{"user: Write a long essay", "assistant: The beginning, the middle and the end"}));
  EXPECT_EQ(shown(*open()), stored()) << "a screen opened after the end reads it stored";

  // Stopped from the next screen, it keeps what came; a piece after the stop is dropped.
  model = open();
  model->send("Tell me more");
  piece("More");
  model.reset();
  model = open();
  model->stop();
  EXPECT_TRUE(stream->future().isCanceled());
  EXPECT_FALSE(model->busy());
  piece(" and more");
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 4; }));
  EXPECT_EQ(stored().last(), "assistant: More");

  // A reply that ends while a new screen is reading the chat is not lost between the reading and the reply.
  model->send("Once more");
  piece("Late");
  model.reset();
  model = open(false);
  endStream();
  ASSERT_TRUE(test::waitUntil([&] { return model->loaded(); }));
  settle();
  EXPECT_FALSE(model->busy());
  EXPECT_EQ(shown(*model).last(), "assistant: Late");
  EXPECT_EQ(stored().last(), "assistant: Late");
}

// A task-mode turn goes on without its screen too; its proposal card is on the reply when the chat opens again.
TEST_F(AiChatScreenModelTest, ATaskTurnOutlivesItsScreenWithItsProposal) {
  auto model = open();
  model->setTaskMode(true);
  model->send("Plan the move");
  model.reset();
  answer({.reply = "Here is a plan", .tasks = {task("Pack"), task("Move")}, .linked = true});
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 2; }));
  model = open();
  ChatProposalModel* card = model->proposalAt(1);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->record().tasks.size(), 2U);
  EXPECT_EQ(card->record().tasks[0].statusId(), 1) << "the project's first status, as with the screen open";
}

// Deleting the chat stops its reply at once, with or without a screen, and nothing of it is stored.
TEST_F(AiChatScreenModelTest, ADiscardedChatStopsItsReplyAndStoresNothingOfIt) {
  auto model = open();
  model->send("Write a long essay");
  piece("The beginning");
  model.reset();
  replies->discard(chatId);
  EXPECT_TRUE(stream->future().isCanceled()) << "the model is told to stop";
  EXPECT_EQ(replies->reply(chatId), nullptr);
  piece("More");
  endStream();
  settle();
  EXPECT_EQ(stored(), QStringList{"user: Write a long essay"});
}

TEST_F(AiChatScreenModelTest, ATaskTurnBecomesAReplyWithACardOrNothingWhenEmpty) {
  const auto model = open();
  model->setTaskMode(true);
  model->send("Plan my day");
  EXPECT_TRUE(model->busy());
  EXPECT_FALSE(model->streaming()) << "a task turn cannot be stopped";
  answer({.reply = "  ", .tasks = {task("Dropped")}, .linked = false});
  ASSERT_TRUE(test::waitUntil([&] { return !model->busy(); }));
  EXPECT_EQ(shown(*model), QStringList{"user: Plan my day"}) << "an empty reply shows and stores nothing";

  model->send("Plan my evening");
  const auto failing = nextTurn();
  failing->setException(std::make_exception_ptr(std::runtime_error("The model's answer is not valid JSON")));
  failing->finish();
  ASSERT_TRUE(test::waitUntil([&] { return !model->busy(); }));
  EXPECT_EQ(shown(*model).last(), QString("assistant: \u26A0\uFE0F The model couldn't answer. Try again."));
  settle();
  EXPECT_EQ(model->proposalAt(model->messages()->messageCount() - 1), nullptr);

  ChatProposalModel* card = proposeTasks(*model, {task("Pack"), task("Move", 2), task("Unpack")}, false);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->selectedCount(), 3);
  const std::vector<ChatMessage> messages = test::await(chats.messages(chatId));
  ASSERT_TRUE(messages.back().tasks.has_value());
  EXPECT_EQ(ChatProposal::fromJson(messages.back().id, *messages.back().tasks), card->record());
  EXPECT_EQ(card->record().tasks[0].statusId(), 1) << "a task without a status takes the project's first";
  EXPECT_EQ(card->record().tasks[1].statusId(), 2);
}

TEST_F(AiChatScreenModelTest, ACardCountsItsSelectionAndCreatesLinkedTasksOnce) {
  const auto model = open();
  ChatProposalModel* card = proposeTasks(*model, {task("Pack"), task("Move"), task("Unpack")}, true);
  ASSERT_NE(card, nullptr);
  for (int index : {0, 1, 2}) card->toggle(index);
  EXPECT_EQ(card->selectedCount(), 0);
  card->toggle(2);
  card->toggle(0);
  EXPECT_EQ(card->selection(), (QList<int>{0, 2}));

  card->create();
  EXPECT_TRUE(card->creating());
  card->create();  // a second tap during the run
  ASSERT_TRUE(test::waitUntil([&] { return card->created(); }));
  EXPECT_FALSE(card->creating());
  EXPECT_EQ(taskTitles(), (std::vector<std::string>{"Pack:1:1", "Unpack:1:1"}));
  const std::int64_t pack = card->record().createdIds.at(0);
  const std::int64_t unpack = card->record().createdIds.at(2);
  EXPECT_EQ(relations(), std::vector<std::string>{std::to_string(unpack) + ">" + std::to_string(pack)})
      << "the second task is related to the first";
  EXPECT_EQ(card->tiles()->rows()[0].id, pack);
  EXPECT_EQ(card->tiles()->rows()[1].id, -2) << "an unselected task keeps its preview id";
  card->toggle(1);
  EXPECT_EQ(card->selectedCount(), 2) << "a created card cannot change";

  // An unlinked proposal creates its tasks without relations.
  ChatProposalModel* other = proposeTasks(*model, {task("Call"), task("Mail")}, false);
  other->create();
  ASSERT_TRUE(test::waitUntil([&] { return other->created(); }));
  EXPECT_EQ(relations().size(), 1U);
}

TEST_F(AiChatScreenModelTest, ReopeningShowsEachProposalAsItWasLeftAndCreationOutlivesTheScreen) {
  {
    const auto model = open();
    ChatProposalModel* dismissed = proposeTasks(*model, {task("Ignore me")}, false);
    dismissed->dismiss();
    ChatProposalModel* toggled = proposeTasks(*model, {task("A"), task("B")}, false);
    toggled->toggle(0);
    ChatProposalModel* leaving = proposeTasks(*model, {task("C"), task("D")}, true);
    leaving->create();
    // The screen goes while the tasks are being created.
  }
  ASSERT_TRUE(test::waitUntil([&] { return taskTitles().size() == 2; }));
  settle();

  const auto reopened = open();
  ASSERT_EQ(reopened->messages()->messageCount(), 6);
  ChatProposalModel* dismissed = reopened->proposalAt(1);
  ChatProposalModel* toggled = reopened->proposalAt(3);
  ChatProposalModel* created = reopened->proposalAt(5);
  ASSERT_TRUE(dismissed && toggled && created);
  EXPECT_TRUE(dismissed->dismissed());
  EXPECT_EQ(toggled->selection(), QList<int>{1});
  EXPECT_FALSE(toggled->created());
  EXPECT_TRUE(created->created());
  EXPECT_EQ(created->record().createdIds.size(), 2U);
  EXPECT_EQ(relations().size(), 1U);
}

// A run that fails part-way keeps each task it made: after reopening, those show as made (their tiles are the
// tasks, and a tap cannot unselect them) and the next run makes only the rest.
TEST_F(AiChatScreenModelTest, ARunThatFailsPartWayKeepsWhatItMadeAndTheNextRunMakesOnlyTheRest) {
  {
    const auto model = open();
    // Status 4 does not exist yet: the second task fails.
    ChatProposalModel* card = proposeTasks(*model, {task("Pack"), task("Move", 4), task("Unpack")}, false);
    ASSERT_NE(card, nullptr);
    QSignalSpy finished(card, &ChatProposalModel::createFinished);
    card->create();
    ASSERT_TRUE(test::waitUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_EQ(taskTitles(), std::vector<std::string>{"Pack:1:1"});
  }
  settle();

  const auto reopened = open();
  ChatProposalModel* card = reopened->proposalAt(1);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->created());
  ASSERT_EQ(card->record().createdIds.size(), 1U) << "the made task's id is stored as it is made";
  const std::int64_t pack = card->record().createdIds.at(0);
  EXPECT_EQ(card->tiles()->rows()[0].id, pack) << "the made task's tile is the task and opens it";
  EXPECT_LT(card->tiles()->rows()[1].id, 0);
  card->toggle(0);
  EXPECT_EQ(card->selection(), (QList<int>{0, 1, 2})) << "a made task cannot be unselected";
  EXPECT_EQ(card->pendingCount(), 2);

  write(repo().addTodoStatus(0xFF00AA00, "Later", 1));
  card->create();
  ASSERT_TRUE(test::waitUntil([&] { return card->created(); }));
  EXPECT_EQ(taskTitles(), (std::vector<std::string>{"Pack:1:1", "Move:4:1", "Unpack:1:1"}));
  EXPECT_EQ(card->record().createdIds.at(0), pack);
}

// A made task deleted elsewhere (an agent, the task list) shows as gone on its card, which no longer opens it,
// at once and when the chat is opened again.
TEST_F(AiChatScreenModelTest, AMadeTaskDeletedElsewhereShowsAsGone) {
  auto model = open();
  ChatProposalModel* card = proposeTasks(*model, {task("Pack"), task("Move")}, false);
  ASSERT_NE(card, nullptr);
  card->create();
  ASSERT_TRUE(test::waitUntil([&] { return card->created(); }));
  const std::int64_t pack = card->record().createdIds.at(0);
  const std::int64_t move = card->record().createdIds.at(1);
  EXPECT_TRUE(card->gone().isEmpty());

  write(repo().deleteTodoById(move));
  ASSERT_TRUE(test::waitUntil([&] { return card->gone() == QList<int>{1}; }));
  EXPECT_EQ(card->tiles()->rows()[0].id, pack);
  EXPECT_LT(card->tiles()->rows()[1].id, 0) << "a gone task opens nothing";

  model.reset();
  const auto reopened = open();
  ChatProposalModel* again = reopened->proposalAt(1);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return again->gone() == QList<int>{1}; }));
  EXPECT_TRUE(again->created());
  EXPECT_LT(again->tiles()->rows()[1].id, 0);
}

// A deleted chat leaves the list at once but is written away only once its undo has passed, another chat is
// deleted, or the page goes; until then an undo brings it back whole, into the pane if it was there.
TEST_F(AiChatScreenModelTest, ADeletedChatCanBeBroughtBackUntilItsUndoPasses) {
  test::await(chats.addMessage(chatId, "Keep me", true));
  const std::int64_t other = test::await(chats.createChat(1)).id;
  const auto chatExists = [&](std::int64_t id) {
    return rows("SELECT COUNT(*) FROM chats WHERE id = " + std::to_string(id)) == std::vector<std::string>{"1"};
  };
  auto page = std::make_unique<AiChatsScreenModel>();
  page->setScope(scope);
  const auto listed = [&] {
    std::vector<std::int64_t> ids;
    for (const ChatRow& row : static_cast<ChatRows*>(page->chats())->rows()) ids.push_back(row.id);
    return ids;
  };
  ASSERT_TRUE(test::waitUntil([&] { return listed().size() == 2; }));
  page->select(chatId);

  auto model = open();
  model->send("A reply under way");
  page->deleteChat(chatId);
  EXPECT_EQ(listed(), std::vector<std::int64_t>{other});
  EXPECT_EQ(page->pendingDeleteId(), chatId);
  EXPECT_EQ(page->openChatId(), 0) << "the pane lets go of it";
  EXPECT_FALSE(stream->future().isCanceled()) << "an undo would bring the chat back with its reply";
  settle();
  EXPECT_TRUE(chatExists(chatId));

  page->undoDelete();
  EXPECT_EQ(page->pendingDeleteId(), 0);
  EXPECT_EQ(listed(), (std::vector<std::int64_t>{other, chatId}));
  EXPECT_EQ(page->openChatId(), chatId);

  // A second deletion writes the first at once; the undo's time passing writes the second.
  page->deleteChat(chatId);
  page->deleteChat(other);
  EXPECT_TRUE(stream->future().isCanceled()) << "the deleted chat's reply stops";
  ASSERT_TRUE(test::waitUntil([&] { return !chatExists(chatId); }));
  EXPECT_TRUE(test::await(chats.messages(chatId)).empty());
  EXPECT_TRUE(chatExists(other));
  page->passUndoTime();
  page->undoDelete();
  page->deleteChat(other);
  page->holdUndo(true);
  settle();
  EXPECT_TRUE(chatExists(other)) << "a held undo does not pass";
  page->holdUndo(false);
  ASSERT_TRUE(test::waitUntil([&] { return !chatExists(other); }));
  settle();
  EXPECT_TRUE(listed().empty());

  // The page going writes the deletion that waits.
  const std::int64_t third = test::await(chats.createChat(1)).id;
  auto next = std::make_unique<AiChatsScreenModel>();
  next->setScope(scope);
  ASSERT_TRUE(test::waitUntil([&] { return next->chats()->rowCount() == 1; }));
  next->deleteChat(third);
  next.reset();
  ASSERT_TRUE(test::waitUntil([&] { return !chatExists(third); }));
}

TEST_F(AiChatScreenModelTest, OnlyWebAndMailLinksOfARepliesOpen) {
  const auto model = open();
  QList<QUrl> opened;
  model->setLinkOpener([&](const QUrl& url) {
    opened.append(url);
    return true;
  });
  EXPECT_TRUE(model->openLink("https://example.com/page"));
  EXPECT_FALSE(model->openLink("javascript:alert(1)"));
  EXPECT_FALSE(model->openLink("file:///etc/passwd"));
  EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.com/page")});
}

TEST_F(AiChatScreenModelTest, AMessageLongerThanTheModelCanReadIsNotSent) {
  const auto model = open();
  QSignalSpy sent(model.get(), &AiChatScreenModel::sent);
  QSignalSpy limitChanged(model.get(), &AiChatScreenModel::inputLimitChanged);
  // A free chat: the context less the answer's budget and the template, four characters a token.
  const int chatLimit = (2048 - chatCapacity::kChatAnswerTokens - chatCapacity::kTemplateTokens) * 4;
  EXPECT_EQ(model->inputLimit(), chatLimit);
  model->setTaskMode(true);
  EXPECT_EQ(limitChanged.count(), 1);
  EXPECT_LT(model->inputLimit(), chatLimit) << "a task-mode turn carries the long system prompt";
  EXPECT_GE(model->inputLimit(), chatCapacity::kLeastCharacters);
  model->setTaskMode(false);

  model->send(QString(chatLimit + 1, QLatin1Char('a')));
  EXPECT_EQ(sent.count(), 0);
  EXPECT_TRUE(histories.empty());
  settle();
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_FALSE(model->tooLong()) << "beyond the cap nothing is even counted";
}

// The cap counts characters, the model tokens: a message the cap lets through is counted with the loaded model's
// own tokenizer before it is sent. The tiny model reads an accented letter as two byte tokens and a word of its
// prompts as one, so the same length of text fits or not by what it says.
TEST_F(AiChatScreenModelTest, AMessageTheModelsTokenizerCannotFitIsRefusedBeforeItIsSentAndKeptInTheField) {
  const auto model = open();
  QSignalSpy sent(model.get(), &AiChatScreenModel::sent);
  QSignalSpy tooLong(model.get(), &AiChatScreenModel::tooLongChanged);
  struct Case {
    const char* name;
    QString text;
    bool fits;
  };
  const std::vector<Case> cases{
      {"accented letters, two tokens each", QString(1200, QChar(0xE9)), false},
      {"the cap's whole length of byte tokens", QString(model->inputLimit(), QLatin1Char('q')), false},
      {"a short question, sent without counting", "Hello there", true},
      {"words the tokenizer knows, a token each", QString("priority ").repeated(150).trimmed(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.text.size(), model->inputLimit()) << "the cap lets it through";
    const qsizetype before = sent.count();
    model->send(c.text);
    ASSERT_TRUE(test::waitUntil([&] { return !model->busy() || !histories.empty(); }));
    EXPECT_EQ(sent.count() - before, c.fits ? 1 : 0);
    EXPECT_EQ(model->tooLong(), !c.fits);
    if (c.fits) {
      ASSERT_EQ(histories.size(), 1U);
      EXPECT_EQ(histories[0].back().text, c.text);
      endStream();
      ASSERT_TRUE(test::waitUntil([&] { return !model->busy(); }));
      histories.clear();
    } else {
      EXPECT_TRUE(histories.empty()) << "nothing reaches the model";
      model->inputEdited();
      EXPECT_FALSE(model->tooLong()) << "a change of the text takes the refusal back";
    }
  }
  EXPECT_GE(tooLong.count(), 4);
  settle();
  EXPECT_EQ(stored(), (QStringList{"user: Hello there", "user: " + cases[3].text}))
      << "refused messages are not stored";
}

// A reply that fails shows and stores a sentence of the message tables, never the engine's words.
TEST_F(AiChatScreenModelTest, AFailedReplyIsASentenceOfTheMessageTables) {
  const auto model = open();
  struct Case {
    std::exception_ptr error;
    const char* expected;
  };
  const std::vector<Case> cases{
      {std::make_exception_ptr(ContextOverflow()),
       "This message is longer than the model can read. Shorten it, then send it."},
      {std::make_exception_ptr(ModelNotDownloaded(AiModel::qwen06b)),
       "The model's files are missing. Download the model again in the AI settings."},
      {std::make_exception_ptr(std::runtime_error("llama_decode failed")), "The model couldn't answer. Try again."},
      {std::make_exception_ptr(42), "The model couldn't answer. Try again."}};
  for (const Case& c : cases) {
    model->send("Hi");
    stream->setException(c.error);
    stream->finish();
    ASSERT_TRUE(test::waitUntil([&] { return !model->busy(); }));
    EXPECT_EQ(shown(*model).last(), QString("assistant: \u26A0\uFE0F ") + c.expected);
    model->setTaskMode(true);
    model->send("Plan it");
    const auto failing = nextTurn();
    failing->setException(c.error);
    failing->finish();
    ASSERT_TRUE(test::waitUntil([&] { return !model->busy(); }));
    EXPECT_EQ(shown(*model).last(), QString("assistant: \u26A0\uFE0F ") + c.expected);
    model->setTaskMode(false);
  }
  ASSERT_TRUE(test::waitUntil([&] { return stored().size() == 16; }));
  EXPECT_EQ(stored().last(), "assistant: \u26A0\uFE0F The model couldn't answer. Try again.");
}

TEST_F(AiChatScreenModelTest, MessagesOlderThanTheWholeContextCouldHoldAreNotSentToTheModel) {
  test::await(chats.addMessage(chatId, test::longChatText(1'000'000), true));
  test::await(chats.addMessage(chatId, "That is long", false));
  const auto model = open();
  model->send("Hi");
  ASSERT_EQ(histories.size(), 1U);
  EXPECT_EQ(histories[0],
            (std::vector<AiMessage>{{AiMessageRole::assistant, "That is long"}, {AiMessageRole::user, "Hi"}}));
}

TEST_F(AiChatScreenModelTest, AStoredMessageOfMegabytesShowsOnePartUntilShowMoreThenAllOfItPartByPart) {
  const QString pasted = test::longChatText(1'000'000);
  const QString replied = test::longChatText(2'000'000);
  test::await(chats.addMessage(chatId, pasted, true));
  test::await(chats.addMessage(chatId, replied, false));
  test::await(chats.addMessage(chatId, "Thanks", true));
  const auto model = open();
  ChatMessagesModel& messages = *model->messages();
  using M = ChatMessagesModel;

  // One row a message, each given at most a part to lay out.
  ASSERT_EQ(messages.rowCount(), 3);
  for (int row = 0; row < 2; ++row) {
    const QModelIndex index = messages.index(row);
    EXPECT_LE(index.data(M::TextRole).toString().size(), M::kPartLength);
    EXPECT_GT(index.data(M::TextRole).toString().size(), M::kPartLength / 2);
    EXPECT_TRUE(index.data(M::MoreRole).toBool());
    EXPECT_FALSE(index.data(M::ContinuedRole).toBool());
  }
  EXPECT_TRUE(replied.startsWith(messages.index(1).data(M::TextRole).toString()));
  EXPECT_LT(messages.index(1).data(M::HtmlRole).toString().size(), 4 * M::kPartLength)
      << "the rich text is rendered from the shown part alone";
  EXPECT_FALSE(messages.index(2).data(M::MoreRole).toBool());

  // "Show more" on the reply: its other parts follow it as rows of their own, and together they are the reply.
  QSignalSpy inserted(&messages, &QAbstractItemModel::rowsInserted);
  messages.showMore(1);
  ASSERT_EQ(inserted.count(), 1);
  const int parts = int(M::partEnds(replied).size());
  ASSERT_EQ(messages.rowCount(), 3 + parts - 1);
  QString whole;
  for (int row = 1; row < 1 + parts; ++row) {
    const QModelIndex index = messages.index(row);
    EXPECT_LE(index.data(M::TextRole).toString().size(), M::kPartLength);
    EXPECT_EQ(index.data(M::ContinuedRole).toBool(), row > 1);
    EXPECT_FALSE(index.data(M::MoreRole).toBool());
    whole += index.data(M::TextRole).toString();
  }
  EXPECT_EQ(whole, replied);
  EXPECT_EQ(messages.index(1 + parts).data(M::TextRole).toString(), "Thanks");
  EXPECT_TRUE(messages.index(0).data(M::MoreRole).toBool()) << "the pasted message stays in part";
  messages.showMore(1 + parts - 1);
  EXPECT_EQ(inserted.count(), 1) << "a message shown whole has nothing more";
}

TEST(ChatMessagesModelParts, CutsAtTheLastBlankLineElseLineElseSpaceElseTheWindowButNeverInAPair) {
  const QString emoji = QString::fromUtf8("\U0001F600");
  struct Case {
    const char* name;
    QString text;
    std::vector<qsizetype> ends;
  };
  const std::vector<Case> cases{
      {"short", "abcdefgh", {8}},
      {"exactly a part", "abcdefghij", {10}},
      {"blank line wins over a later line break", "abcd\n\nefg\nhijk", {6, 14}},
      {"line break", "abcdef\nghijklmn", {7, 15}},
      {"space", "abcdefg hijklmn", {8, 15}},
      {"a break in the first half is too early", "a\n\nbcdefghijklm", {10, 15}},
      {"no break", "abcdefghijklmnopqrstu", {10, 20, 21}},
      {"a pair at the window's end goes whole", "abcdefghi" + emoji + "xyz", {9, 14}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChatMessagesModel::partEnds(c.text, 10), c.ends) << c.name;
  }
}

}  // namespace
