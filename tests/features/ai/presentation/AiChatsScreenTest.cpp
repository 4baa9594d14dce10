/*
 * Drives the AI chats page inside the running app shell, once at a wide and once at a narrow
 * window size, and checks both what is on screen and what the database holds. A test first opens
 * the page through the fixture, optionally seeding the database, and the fixture swaps in a small
 * test model before the page is shown. From there replies come either from that model or, once
 * scripted, from the test itself, which pushes text through a stored callback and ends the reply
 * through a promise. Screen state is read by item name and QML property, stored state through
 * repositories or sessions on the app's own database. Since both lag behind input, checks mostly
 * poll until a condition holds or settle first.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QPromise>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QWheelEvent>

#include "AiTestModels.h"
#include "AppMainFixture.h"
#include "LongChatText.h"
#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ChatProposal.h"
#include "features/ai/data/ChatRepository.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/notifiers/ChatReplyNotifier.h"
#include "features/ai/presentation/AiChatsScreenModel.h"
#include "features/ai/presentation/ChatMessagesModel.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/data/TodoRepository.h"

using namespace vellora;

namespace {

// Ordinary Markdown stands beside an image in Markdown form, an image as raw HTML and a link with
// a javascript scheme, so one stored reply exercises both what is rendered and what must not reach
// the shown text.
const char* const kMarkdownReply =
    "## Moving plan\n\nStart **early** and keep a *list*:\n\n1. Book the van\n2. Pack the kitchen\n\n"
    "See [the checklist](https://example.com/checklist) and `boxes.txt`.\n\n"
    "![photo](https://example.com/tracker.png) <img src=\"https://example.com/pixel.png\"> "
    "[free money](javascript:alert(1))";

// Builds a one-hour draft counted from today: step("Move", 3) runs from 10:00 to 11:00 local time
// three days from now. Fixed dates would slip into the past as time goes on.
TaskDraft step(const char* title, int day) {
  const QDateTime start(QDate::currentDate().addDays(day), QTime(10, 0), Qt::LocalTime);
  return TaskDraft(title, std::nullopt, start, start.addSecs(3600), TodoPriority::medium, false, std::nullopt,
                   std::nullopt);
}

// The chats page in the real shell, on the desktop layout (list and pane) and the mobile one (list, then a page
// per chat), answering with a tiny task model.
class AiChatsScreenTest : public test::AppMainFixture, public ::testing::WithParamInterface<int> {
 protected:
  // The theme's blend after the dark and light screenshots, and a card's slide, end before the module goes.
  void TearDown() override {
    settle(1000);
    AppMainFixture::TearDown();
  }
  // The bound of 900 only has to fall between the two widths the suite runs with, 1280 and 420.
  // The suite's name generator repeats it, so the two must change together.
  [[nodiscard]] bool mobile() const { return GetParam() < 900; }
  [[nodiscard]] QString layout() const { return mobile() ? "mobile" : "desktop"; }

  // The order matters: the window gets its size first, then the test model replaces the app's, and
  // only then is the page opened, so the page is built for the right layout over the right model.
  // A fatal assertion in here returns from this helper alone, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void openChats(const std::function<void(RootContainer&)>& seed = {}) {
    ASSERT_NO_FATAL_FAILURE(startOnShell({"Home"}, "en", seed));
    window.resize(GetParam(), 720);
    // The new size reaches the content item some time after the resize call, so opening the page
    // at once could still find the old width.
    ASSERT_TRUE(test::waitUntil([&] { return window.contentItem()->width() == GetParam(); }));
    settle();
    useTestModel();
    ASSERT_NO_FATAL_FAILURE(openShellPage("chat"));
    ASSERT_NE(waitFor("aiChatsScreen"), nullptr) << log.join("\n").toStdString();
  }
  // Builds the model stack from the bottom up: model files, a service over them, then the notifier
  // that the app's scope is made to hand out. The selection is stored before the notifier exists,
  // and the notifier is awaited until loaded, so a page opened afterwards starts with the model
  // chosen.
  void useTestModel() {
    models = std::make_unique<test::AiTestModels>();
    models->installModelFile(AiModel::qwen06b);
    service = std::make_unique<AiService>(
        std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(dir.filePath("ai-preferences.json"))),
        models->options());
    test::await(service->setSelectedModel(AiModelKind::task, AiModel::qwen06b));
    notifier = std::make_shared<AiModelsNotifier>(*service);
    app->scope().overrideWith(aiModelsNotifier, notifier);
    test::await(notifier->loaded());
  }
  // The replies come from the test, piece by piece, over the ready test model: a reply stays under way as long
  // as the test wants.
  void scriptReplies() {
    // Needs the notifier made by useTestModel, so it is called after openChats, and it is called
    // before a chat is opened so that the chat takes up the overridden reply notifier.
    auto replies = std::make_shared<ChatReplyNotifier>(*app->started().container->database, notifier);
    replies->setAssistant(
        {.turn = {},
         .chat = [this](const std::vector<AiMessage>&, AiModel, QObject*, std::function<void(const QString&)> onPiece) {
           // Each reply gets a promise of its own, so the stream and piece members belong to the
           // latest reply. A QPromise destroyed before finish() cancels its future, so a test that
           // wants a normal end has to finish one reply before it starts another.
           stream = std::make_shared<QPromise<void>>();
           stream->start();
           piece = std::move(onPiece);
           return stream->future();
         }});
    app->scope().overrideWith(chatReplyNotifier, replies);
  }
  // The texts are joined without a separator, so a contains() check is met by any assistant bubble
  // that is currently built, whichever one it is.
  [[nodiscard]] QString assistantTexts() const {
    QString all;
    for (QQuickItem* text : itemsNamed("assistantText")) all += text->property("text").toString();
    return all;
  }
  // Works on the app's own database through a repository made for the call, so a check sees stored
  // rows and not what the screen happens to hold.
  [[nodiscard]] ChatRepository chats() const { return ChatRepository(*app->started().container->database); }
  // Looks the screen up afresh on each call, because leaving and opening chats replaces it. The
  // result is null while no chat screen exists, so waits that may begin before one is there test
  // the pointer first.
  [[nodiscard]] QObject* chatModel() const {
    QQuickItem* screen = find("aiChatScreen");
    return screen ? screen->property("model").value<QObject*>() : nullptr;
  }
  // Holds the titles of the cards that are built at the moment, so with a long list it can be
  // shorter than the number of stored chats.
  [[nodiscard]] QStringList listedTitles() const {
    QStringList titles;
    for (QQuickItem* title : itemsNamed("chatTitle")) titles << title->property("text").toString();
    return titles;
  }
  // Sends `text` from the chat's field and waits for the whole reply.
  void sendAndWait(const QString& text) {
    // A message typed before the chat's messages have loaded stays in the field unsent; a busy machine can take a
    // while to load them.
    ASSERT_TRUE(test::waitUntil([&] { return chatModel() && chatModel()->property("loaded").toBool(); }, 10000));
    // The count is taken before anything is typed; the wait after Return compares against it to
    // tell that this message, and not an earlier one, has joined the list.
    QObject* messages = chatModel()->property("messages").value<QObject*>();
    const int before = messages->property("count").toInt();
    ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
    type(text);
    settle();
    press(Qt::Key_Return);
    // The question joins the list as it is sent; the tiny model's reply can be over before the first look, so a
    // wait for "busy" alone can miss it.
    ASSERT_TRUE(test::waitUntil([&] { return messages->property("count").toInt() > before; }, 2000));
    ASSERT_TRUE(test::waitUntil([&] { return !chatModel()->property("busy").toBool(); }, 120000));
    settle();
  }
  // Taps by name alone, which picks the right card because the tests calling this have a single
  // chat at that point. On the narrow layout the chat is a route of its own, on the wide one it
  // fills the pane and the route stays.
  void openChatCard() {
    ASSERT_NO_FATAL_FAILURE(tapNamed("chatCard"));
    if (mobile()) {
      ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/chat"; }));
    }
    ASSERT_NE(waitFor("aiChatScreen"), nullptr);
    settle();
  }
  // Shoots light first, then dark, and returns to light so the test goes on in the theme it had.
  // With the state "empty" at width 1280 the files are ai-chats-empty-desktop-light.png and
  // ai-chats-empty-desktop-dark.png.
  void shootBoth(const QString& state) {
    for (const bool dark : {false, true}) {
      ASSERT_NO_FATAL_FAILURE(setDark(dark));
      shoot(QString("ai-chats-%1-%2-%3.png").arg(state, layout(), dark ? "dark" : "light"));
    }
    ASSERT_NO_FATAL_FAILURE(setDark(false));
  }

  // Members are destroyed in reverse order, so the fixture lets go of its notifier before the
  // service it was made from, and of the service before the models whose options it was given.
  std::unique_ptr<test::AiTestModels> models;
  std::unique_ptr<AiService> service;
  std::shared_ptr<AiModelsNotifier> notifier;
  // Both this and the callback below are empty until the first scripted reply starts. Tests wait
  // for a non-null stream before they call piece, since calling an empty std::function throws.
  std::shared_ptr<QPromise<void>> stream;
  std::function<void(const QString&)> piece;
};

// One chat is carried through all the states: empty, streamed, task turn, listed, removed and
// restored, then deleted for good. Later steps rely on the title and messages left by earlier
// ones, so they cannot be reordered freely.
TEST_P(AiChatsScreenTest, StartsEmptyThenChatsStreamsAndAsksForTasksOverTheModel) {
  ASSERT_NO_FATAL_FAILURE(openChats());
  EXPECT_NE(find("chatsEmpty"), nullptr);
  EXPECT_EQ(find("noChat") != nullptr, !mobile()) << "the desktop pane offers a chat too";
  ASSERT_NO_FATAL_FAILURE(shootBoth("empty"));

  ASSERT_NO_FATAL_FAILURE(tapNamed("newChatButton"));
  if (mobile()) {
    ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/chat"; }));
    ASSERT_NE(waitFor("chatAppBarTitle"), nullptr);
    EXPECT_EQ(find("chatAppBarTitle")->property("text").toString(), "New chat");
  } else {
    ASSERT_TRUE(test::waitUntil([&] { return listedTitles() == QStringList{"New chat"}; }));
    EXPECT_EQ(find("noChat"), nullptr);
  }
  ASSERT_NE(waitFor("chatEmpty"), nullptr);

  ASSERT_NO_FATAL_FAILURE(sendAndWait("Hello there"));
  QObject* messages = chatModel()->property("messages").value<QObject*>();
  EXPECT_EQ(messages->property("count").toInt(), 2) << "the question and the streamed answer";
  EXPECT_EQ(find("userText")->property("text").toString(), "Hello there");
  const std::int64_t chatId = chatModel()->property("chatId").toLongLong();
  // The end of the reply on screen and the stored rows are waited for separately, so the check
  // does not depend on which of them comes first.
  ASSERT_TRUE(test::waitUntil([&] { return test::await(chats().messages(chatId)).size() == 2; }));
  if (mobile()) {
    EXPECT_EQ(find("chatAppBarTitle")->property("text").toString(), "New chat") << "the page keeps its title";
  }
  ASSERT_NO_FATAL_FAILURE(shootBoth("streamed"));

  // A task-mode turn: the send button spins and nothing can be stopped; the reply (with any proposal) is stored.
  ASSERT_NO_FATAL_FAILURE(tapNamed("taskModeButton"));
  EXPECT_TRUE(chatModel()->property("taskMode").toBool());
  ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
  type("Plan my move");
  press(Qt::Key_Return);
  // Here the busy state itself is under test, so the wait catches the turn while it runs, unlike
  // sendAndWait, which only looks for its end.
  ASSERT_TRUE(test::waitUntil([&] { return chatModel()->property("busy").toBool(); }, 2000));
  EXPECT_FALSE(chatModel()->property("streaming").toBool());
  EXPECT_TRUE(find("sendButton")->property("isLoading").toBool());
  ASSERT_TRUE(test::waitUntil([&] { return !chatModel()->property("busy").toBool(); }, 120000));
  const std::vector<ChatMessage> stored = test::await(chats().messages(chatId));
  // Indexes 0 and 1 hold the first question and its answer, so the task-mode question is the third
  // row, at index 2.
  ASSERT_GE(stored.size(), 3U);
  EXPECT_EQ(stored[2].content, "Plan my move");
  ASSERT_NO_FATAL_FAILURE(shootBoth("task-turn"));

  if (mobile()) {
    ASSERT_NO_FATAL_FAILURE(tapNamed("chatBack"));
    ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/"; }));
  }
  // The card was titled "New chat" when the chat was made and now shows its first message. The
  // later "Plan my move" does not replace that title.
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles() == QStringList{"Hello there"}; }))
      << listedTitles().join(", ").toStdString();
  ASSERT_NO_FATAL_FAILURE(shootBoth("list"));

  // A swipe towards the start takes the chat away without asking, with an Undo for a few seconds: the Undo
  // brings it back with its messages; let pass, it deletes the chat with them.
  const auto swipe = [&] {
    // The settle lets a card that is sliding or has just come back reach its place, since the
    // rectangle below is measured once and the drag follows those numbers.
    settle(500);
    // With a card reaching from x = 16 to x = 404, the drag runs from 344 to 20 at the card's mid
    // height.
    const QRectF rect = sceneRect(find("chatCard"));
    // From just before the actions button to the card's start edge, inside the window.
    dragOnWindow(QPoint(int(rect.right() - 60), int(rect.center().y())),
                 QPoint(int(rect.left() + 4), int(rect.center().y())));
  };
  // Counted before the swipe, so that after the Undo the same number shows that neither exchange
  // was lost.
  const std::size_t kept = test::await(chats().messages(chatId)).size();
  swipe();
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles().isEmpty(); }));
  ASSERT_NE(waitFor("snackBarAction"), nullptr);
  EXPECT_EQ(find("snackBarText")->property("text").toString(), "Chat deleted");
  shoot(QString("ai-chats-undo-%1-light.png").arg(layout()));
  ASSERT_NO_FATAL_FAILURE(tapNamed("snackBarAction"));
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles() == QStringList{"Hello there"}; }));
  EXPECT_EQ(find("snackBarAction"), nullptr);
  EXPECT_EQ(test::await(chats().messages(chatId)).size(), kept) << "nothing of it was deleted";

  // The Undo is on the Tab chain, and Space presses it.
  swipe();
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles().isEmpty(); }));
  QQuickItem* undo = waitFor("snackBarAction");
  ASSERT_NE(undo, nullptr);
  // The loop is bounded, so a button missing from the Tab chain ends in a failed assertion and not
  // in an endless loop.
  for (int i = 0; i < 40 && !undo->hasActiveFocus(); ++i) press(Qt::Key_Tab);
  ASSERT_TRUE(undo->hasActiveFocus()) << "the Undo is on the Tab chain";
  press(Qt::Key_Space);
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles() == QStringList{"Hello there"}; }));

  // Deleted from its menu, whose button goes with the row, the chat's Undo takes the focus; Enter presses it.
  ASSERT_NO_FATAL_FAILURE(tapNamed("chatActionsButton"));
  ASSERT_NO_FATAL_FAILURE(tapNamed("deleteChatButton"));
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles().isEmpty(); }));
  // The pointer from the previous round belongs to a snack bar that has already been used, so the
  // button is looked up again.
  undo = waitFor("snackBarAction");
  ASSERT_TRUE(test::waitUntil([&] { return undo->hasActiveFocus(); })) << "the Undo took the focus";
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles() == QStringList{"Hello there"}; }));

  swipe();
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles().isEmpty(); }));
  // The card leaves the list at once, but the messages stay stored until the Undo has had its
  // time. Nobody presses it this round, and the longer limit leaves room for that delay.
  ASSERT_TRUE(test::waitUntil([&] { return test::await(chats().messages(chatId)).empty(); }, 10000));
  EXPECT_TRUE(test::waitUntil([&] { return find("snackBarAction") == nullptr; }));
  EXPECT_TRUE(listedTitles().isEmpty());
  if (!mobile()) {
    EXPECT_NE(waitFor("noChat"), nullptr);
  }
}

TEST_P(AiChatsScreenTest, AStoredReplyShowsSafeMarkdownAndItsProposalCreatesLinkedTasks) {
  // Written by the seed, which captures it by reference and runs inside openChats. The whole
  // conversation is in the database before the page opens, so no model takes part in this test.
  std::int64_t chatId = 0;
  ASSERT_NO_FATAL_FAILURE(openChats([&](RootContainer& container) {
    const ChatRepository repo(*container.database);
    chatId = test::await(repo.createChat(1)).id;
    test::await(repo.addMessage(chatId, "Help me plan the move", true));
    test::await(repo.addMessage(chatId, kMarkdownReply, false));
    test::await(repo.addMessage(chatId, "Give me the steps as tasks", true));
    // The three steps are in date order, one, two and three days ahead. The proposal travels as
    // JSON next to its message's text, and the card is rebuilt from that stored form.
    const ChatProposal proposal(0, {step("Book the van", 1), step("Pack the kitchen", 2), step("Move", 3)}, true);
    test::await(repo.addMessage(chatId, "Here are three steps in order.", false, proposal.toJson()));
  }));

  // Renaming through the chat's actions.
  ASSERT_NO_FATAL_FAILURE(tapNamed("chatActionsButton"));
  ASSERT_NE(waitFor("chatActionsModal"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("renameChatButton"));
  ASSERT_NE(waitFor("chatRenameModal"), nullptr);
  ASSERT_NO_FATAL_FAILURE(retype("chatTitleField", "   "));
  EXPECT_FALSE(find("updateChatButton")->property("actionable").toBool()) << "a blank title cannot be saved";
  // The two leading spaces and the trailing one must be gone from the saved title, as the
  // comparison below is exact.
  ASSERT_NO_FATAL_FAILURE(retype("chatTitleField", "  Moving day "));
  ASSERT_NO_FATAL_FAILURE(tapNamed("updateChatButton"));
  ASSERT_TRUE(test::waitUntil([&] { return find("chatRenameModal") == nullptr; }));
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles() == QStringList{"Moving day"}; }));

  ASSERT_NO_FATAL_FAILURE(openChatCard());
  ASSERT_NE(waitFor("proposalCard"), nullptr);
  // The user's lines stand 1.35 times their font's (whole-pixel) height apart.
  for (QQuickItem* text : itemsNamed("userText")) {
    // For a font 20 pixels high, a two-line message should be about 54 pixels tall, 27 a line. The
    // tolerance of one pixel allows for rounding of line positions.
    const double line = QFontMetrics(text->property("font").value<QFont>()).height();
    EXPECT_NEAR(text->height() / text->property("lineCount").toInt(), 1.35 * line, 1.0)
        << text->property("text").toString().toStdString();
  }
  for (QQuickItem* text : itemsNamed("assistantText")) {
    EXPECT_FALSE(text->property("text").toString().contains("<img")) << "no image is fetched";
  }
  QQuickItem* list = find("chatMessages");
  // A list view's content need not start at zero, so the top is its origin less the top margin: an
  // origin of -300 with a margin of 12 gives a contentY of -312. Setting zero could land somewhere
  // in the middle.
  list->setProperty("contentY", list->property("originY").toDouble() - list->property("topMargin").toDouble());
  ASSERT_NO_FATAL_FAILURE(shootBoth("markdown"));
  // The proposal belongs to the last message, so the list goes back to its end before the card's
  // tiles and button are tapped.
  list->metaObject()->invokeMethod(list, "positionViewAtEnd");
  settle();

  EXPECT_EQ(tileTitles("proposalCard"), (QStringList{"Book the van", "Pack the kitchen", "Move"}));
  EXPECT_EQ(find("createTasksButton")->property("text").toString(), "Create tasks (3)");
  // Tapping a tile takes the step out of the selection, and the count in the button's label
  // follows from 3 to 2. The two steps left are the first and the third.
  ASSERT_NO_FATAL_FAILURE(tap(tile("Pack the kitchen", "proposalCard")));
  ASSERT_TRUE(
      test::waitUntil([&] { return find("createTasksButton")->property("text").toString() == "Create tasks (2)"; }));
  ASSERT_NO_FATAL_FAILURE(shootBoth("proposal"));

  ASSERT_NO_FATAL_FAILURE(tapNamed("createTasksButton"));
  // The header is looked up on each poll and may be null for a moment, because the card can be
  // rebuilt when its proposal changes.
  ASSERT_TRUE(test::waitUntil([&] {
    QQuickItem* header = find("proposalHeader");
    return header && header->property("text").toString() == QString::fromUtf8("\u2713 Tasks created");
  }));
  EXPECT_EQ(find("createTasksButton"), nullptr);
  ASSERT_NO_FATAL_FAILURE(shootBoth("proposal-created"));
  // The two selected tasks, in the active project, the second related to the first.
  AppDatabase& database = *app->started().container->database;
  const std::vector<Todo> todos = test::await(database.run([](DbSession& s) { return s.select(Todos{}); }));
  ASSERT_EQ(todos.size(), 2U);
  EXPECT_EQ(todos[0].title, "Book the van");
  EXPECT_EQ(todos[1].title, "Move");
  EXPECT_EQ(todos[1].projectId, 1);
  // The middle step was left out, so the link must join the two remaining tasks directly: two
  // tasks give one relation, with the later task as parent and the earlier one as child.
  const std::vector<TodoTodoTableData> relations =
      test::await(database.run([](DbSession& s) { return s.select(TodoTodoTable{}); }));
  ASSERT_EQ(relations.size(), 1U);
  EXPECT_EQ(relations[0].parentId, todos[1].id);
  EXPECT_EQ(relations[0].childId, todos[0].id);

  // A created task opens in the editor; the unselected one does nothing.
  ASSERT_NO_FATAL_FAILURE(tap(tile("Pack the kitchen", "proposalCard")));
  // An editor would take a moment to appear, so looking for it straight after the tap would pass
  // even if one were on its way.
  settle();
  EXPECT_EQ(find("todoUpdateScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tap(tile("Book the van", "proposalCard")));
  ASSERT_NE(waitFor("todoUpdateScreen"), nullptr);
  press(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return find("todoUpdateScreen") == nullptr; }));

  // A made task deleted elsewhere (an agent, the task list) shows as gone on the card and opens nothing.
  EXPECT_EQ(find("proposalTaskGone"), nullptr);
  // The deletion goes through the app's repository and not through the card, so the open card has
  // to notice the change by itself; nothing here reloads the chat.
  test::await(app->started().container->todoRepository->deleteTodoById(todos[1].id));
  ASSERT_NE(waitFor("proposalTaskGone"), nullptr);
  EXPECT_EQ(find("proposalTaskGone")->property("text").toString(), "This task has been deleted.");
  ASSERT_NO_FATAL_FAILURE(shootBoth("proposal-gone"));
  ASSERT_NO_FATAL_FAILURE(tap(tile("Move", "proposalCard")));
  settle();
  EXPECT_EQ(find("todoUpdateScreen"), nullptr) << "a gone task opens no editor";
}

TEST_P(AiChatsScreenTest, AMegabyteMessageOpensInPartWithTheRestATapAwayAndTheInputTakesWhatTheModelReads) {
  std::int64_t chatId = 0;
  // The question and the reply differ in size, and the shorter one is used again further down as
  // the text to paste.
  const QString pasted = test::longChatText(1'000'000);
  const QString replied = test::longChatText(2'000'000);
  ASSERT_NO_FATAL_FAILURE(openChats([&](RootContainer& container) {
    const ChatRepository repo(*container.database);
    chatId = test::await(repo.createChat(1)).id;
    test::await(repo.addMessage(chatId, pasted, true));
    test::await(repo.addMessage(chatId, replied, false));
  }));
  ASSERT_NO_FATAL_FAILURE(openChatCard());
  QQuickItem* list = find("chatMessages");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return list->property("count").toInt() == 2; }));
  settle();
  // Each bubble is given one part of its message to lay out.
  const auto longestShown = [&] {
    // Measures the text items that are built now, of both senders, and gives 0 when there are
    // none. That is why a check for more than 0 comes before the first upper bound: with no
    // bubbles the bound would hold without proving anything.
    qsizetype longest = 0;
    for (const char* name : {"userText", "assistantText"}) {
      for (QQuickItem* text : itemsNamed(name)) longest = std::max(longest, text->property("length").toLongLong());
    }
    return longest;
  };
  EXPECT_GT(longestShown(), 0);
  EXPECT_LE(longestShown(), ChatMessagesModel::kPartLength);
  // The message whose button is pressed is the first one, while the chat was opened at its end.
  list->metaObject()->invokeMethod(list, "positionViewAtBeginning");
  settle();
  ASSERT_NE(waitFor("showMoreButton"), nullptr);
  ASSERT_NO_FATAL_FAILURE(shootBoth("long-message"));

  // The first message's "Show more", reached with Tab and pressed with Space.
  QQuickItem* more = itemsNamed("showMoreButton").front();
  for (int i = 0; i < 40 && !more->hasActiveFocus(); ++i) press(Qt::Key_Tab);
  ASSERT_TRUE(more->hasActiveFocus()) << "Show more is on the Tab chain";
  press(Qt::Key_Space);
  // Before the press the list has two rows, one for each message. Opened out, the question takes
  // one row per part while the reply keeps its single row, so 5 parts would make 6 rows.
  const int parts = int(ChatMessagesModel::partEnds(pasted).size());
  ASSERT_TRUE(test::waitUntil([&] { return list->property("count").toInt() == 1 + parts; }));
  settle();
  EXPECT_LE(longestShown(), ChatMessagesModel::kPartLength) << "the rest comes part by part";
  EXPECT_LT(itemsNamed("userText").size(), 40U) << "only the parts on screen are built";

  // A paste of a megabyte is cut to what the model can read, and the input says so.
  QQuickItem* input = find("chatInput");
  const int limit = chatModel()->property("inputLimit").toInt();
  EXPECT_EQ(find("chatInputLimit"), nullptr);
  ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
  QGuiApplication::clipboard()->setText(pasted);
  press(Qt::Key_V, Qt::ControlModifier);
  // The named item is a wrapper; the item that holds the text and its length is reached through
  // its inputItem property.
  QQuickItem* field = input->property("inputItem").value<QQuickItem*>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->property("length").toInt(), limit);
  EXPECT_EQ(field->property("text").toString(), pasted.left(limit));
  ASSERT_NE(waitFor("chatInputLimit"), nullptr);
  EXPECT_EQ(find("chatInputLimit")->property("text").toString(),
            "That's as much as the model can read in one message.");
  type("x");
  EXPECT_EQ(field->property("length").toInt(), limit) << "typing at the limit is refused";
  ASSERT_NO_FATAL_FAILURE(shootBoth("input-limit"));
  // Removing a single character is enough to bring the text under the limit, which shows that the
  // note follows the current length and does not merely stay once raised.
  press(Qt::Key_Backspace);
  settle();
  EXPECT_EQ(find("chatInputLimit"), nullptr) << "below the limit the sentence goes";
}

// The keyboard alone: Tab reaches every chat card, each scrolled into view with its ring, and Enter opens it; a new
// chat opens with the focus on its input, ready for typing.
TEST_P(AiChatsScreenTest, ChatCardsTakeTabAndEnterAndANewChatOpensWithTheFocusOnItsInput) {
  // Chats 1 to 12 are seeded before the app starts, and chats 13 to 16 are added while the list is
  // on screen, so cards built at different times end up in one Tab chain.
  constexpr int kChats = 16;
  constexpr int kLater = 4;
  ASSERT_NO_FATAL_FAILURE(openChats([&](RootContainer& container) {
    const ChatRepository repo(*container.database);
    for (int i = 0; i < kChats - kLater; ++i) {
      const std::int64_t id = test::await(repo.createChat(1)).id;
      test::await(repo.renameChat(id, QString("Chat %1").arg(i + 1)));
    }
  }));
  // Asks for 8 of the 12 seeded chats, because cards beyond the visible part of the list need not
  // be built yet.
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles().size() >= 8; }));
  // Chats made while the list shows arrive at its top, their cards made after the others.
  for (int i = kChats - kLater; i < kChats; ++i) {
    // Each chat is waited for under its final title before the next is made, so the cards arrive
    // one at a time and in a known order.
    const std::int64_t id = test::await(chats().createChat(1)).id;
    test::await(chats().renameChat(id, QString("Chat %1").arg(i + 1)));
    ASSERT_TRUE(test::waitUntil([&] { return listedTitles().contains(QString("Chat %1").arg(i + 1)); }));
  }
  settle();
  QQuickItem* list = find("chatList");
  // The button scrolls away with the cards above it.
  QQuickItem* cards = find("chatCards");
  QQuickItem* button = find("newChatButton");
  // Measured in the list's coordinates: if the button is part of the scrolled content, moving the
  // content by 100 must move it up by exactly 100. The offset is put back afterwards, so the Tab
  // walk starts from the top.
  const double buttonTop = button->mapToItem(list, QPointF()).y();
  cards->setProperty("contentY", cards->property("contentY").toDouble() + 100);
  settle(50);
  EXPECT_EQ(button->mapToItem(list, QPointF()).y(), buttonTop - 100) << "the button is the list's first item";
  cards->setProperty("contentY", cards->property("contentY").toDouble() - 100);
  ASSERT_TRUE(tabTo("newChatButton"));
  QSet<QString> reached;
  // The cards as they are shown, newest first: Tab walks them top to bottom, each card then its menu button.
  QStringList expected;
  for (int i = kChats; i >= 1; --i) expected << QString("Chat %1").arg(i);
  QStringList order;
  QQuickItem* lastCard = nullptr;
  // Reaching 16 cards takes 31 presses when each of the first 15 is followed by its menu button.
  // The limit of 48 leaves room for other stops and still ends the walk if a card is never
  // reached.
  for (int i = 0; i < 3 * kChats && reached.size() < kChats; ++i) {
    press(Qt::Key_Tab);
    QQuickItem* card = focused();
    // When the previous stop was a card, this one has to be the menu button inside that same card.
    // Clearing lastCard then lets the next stop be a card again.
    if (lastCard != nullptr) {
      EXPECT_TRUE(focusIn("chatActionsButton") && lastCard->isAncestorOf(card))
          << "after card " << order.size() << " comes its menu, not " << card->objectName().toStdString();
      lastCard = nullptr;
      continue;
    }
    // Stops that are neither a card nor its menu are passed over, so other focusable items do not
    // fail the walk.
    if (card->objectName() != "chatCard") continue;
    lastCard = card;
    // The list records the sequence, repeats included, while the set counts distinct titles and
    // ends the loop. A card visited twice would therefore show up in the final comparison.
    order << card->parentItem()->property("shownTitle").toString();
    // The card's rectangle in the list's coordinates must lie wholly between 0 and the list's
    // height, so a card that is partly scrolled out fails.
    const QRectF shown = card->mapRectToItem(list, QRectF(0, 0, card->width(), card->height()));
    EXPECT_GE(shown.top(), 0) << "card " << reached.size();
    EXPECT_LE(shown.bottom(), list->height()) << "card " << reached.size();
    QQuickItem* row = card->parentItem();
    // The focus ring is taken to be the row's last child, so an item added after it in the row
    // would break this check.
    EXPECT_TRUE(ringShown(row->childItems().last()));
    reached << row->property("shownTitle").toString();
    if (reached.size() == kChats) {
      settle();
      ASSERT_NO_FATAL_FAILURE(shootBoth("keyboard"));
    }
  }
  EXPECT_EQ(reached.size(), kChats) << "every card is on the Tab chain";
  EXPECT_EQ(order.join(", ").toStdString(), expected.join(", ").toStdString())
      << "Tab walks the cards in the order they are shown";

  // Title and id are read while the card still has the focus, because Enter moves it. The loop
  // stopped on the last card reached, so that card is the one opened.
  const QString title = focused()->parentItem()->property("shownTitle").toString();
  const std::int64_t chosen = focused()->parentItem()->property("chatId").toLongLong();
  press(Qt::Key_Return);
  if (mobile()) {
    ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/chat"; }));
    ASSERT_NE(waitFor("chatAppBarTitle"), nullptr);
    EXPECT_EQ(find("chatAppBarTitle")->property("text").toString(), title);
    ASSERT_NO_FATAL_FAILURE(tapNamed("chatBack"));
    // Waiting for the old chat screen to go as well makes sure that the input found focused
    // further down belongs to the new chat.
    ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/" && find("aiChatScreen") == nullptr; }));
  } else {
    ASSERT_NE(waitFor("aiChatScreen"), nullptr);
    EXPECT_EQ(chatModel()->property("chatId").toLongLong(), chosen) << title.toStdString();
  }

  // Goes backwards with Shift+Tab from wherever opening the chat left the focus, with the same
  // allowance of 48 steps as the walk down.
  ASSERT_TRUE(tabTo("newChatButton", false, 3 * kChats))
      << (focused() ? focused()->objectName().toStdString() : "nothing") << " has the focus";
  EXPECT_GE(button->mapToItem(list, QPointF()).y(), 0) << "Shift+Tab brings the top of the list back";
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return focusIn("chatInput"); }))
      << (focused() ? focused()->objectName().toStdString() : "nothing") << " has the focus";
  // No tap comes before the typing, so the text lands in the field only if the new chat really
  // gave it the focus.
  type("Typed at once");
  EXPECT_EQ(fieldText("chatInput"), "Typed at once");
}

// A user leaves the chats page while the reply is being written: the page gives back what it built, the reply
// goes on, and opening the chat again shows it still growing, then stored.
TEST_P(AiChatsScreenTest, AReplyGoesOnWhenThePageIsLeftAndShowsWhenTheChatOpensAgain) {
  std::int64_t chatId = 0;
  ASSERT_NO_FATAL_FAILURE(openChats(
      [&](RootContainer& container) { chatId = test::await(ChatRepository(*container.database).createChat(1)).id; }));
  scriptReplies();
  // Shortened so that the page left below is given up within the test's wait and the reply has to
  // live on without it.
  find("homeShell")->property("model").value<QObject*>()->setProperty("leftPageKeptMs", 200);
  ASSERT_NO_FATAL_FAILURE(openChatCard());
  ASSERT_TRUE(test::waitUntil([&] { return chatModel()->property("loaded").toBool(); }));
  ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
  type("Write a long essay");
  press(Qt::Key_Return);
  // The stream is created by the scripted callback, so once it is set the piece callback is set up
  // too and text can be pushed.
  ASSERT_TRUE(test::waitUntil([&] { return stream != nullptr && chatModel()->property("streaming").toBool(); }));
  piece("The beginning");
  ASSERT_TRUE(test::waitUntil([&] { return assistantTexts().contains("The beginning"); }));

  // A QPointer turns null when its object is destroyed, so it shows that the screen's model is
  // gone without keeping it alive.
  const QPointer<QObject> left = chatModel();
  if (mobile()) {
    ASSERT_NO_FATAL_FAILURE(tapNamed("chatBack"));
    ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/"; }));
  }
  ASSERT_NO_FATAL_FAILURE(openShellPage("todo"));
  ASSERT_TRUE(test::waitUntil([&] { return left.isNull() && find("aiChatsScreen") == nullptr; }))
      << "the chat screen was not released";
  // This piece arrives while no chat screen exists. It has to be kept outside the page, or the
  // reopened chat would show a gap between the beginning and the end.
  piece(" and the middle");
  settle();
  EXPECT_FALSE(stream->future().isCanceled()) << "the reply stopped with its page";

  ASSERT_NO_FATAL_FAILURE(openShellPage("chat"));
  ASSERT_NE(waitFor("aiChatsScreen"), nullptr);
  ASSERT_NO_FATAL_FAILURE(openChatCard());
  ASSERT_TRUE(test::waitUntil([&] { return chatModel()->property("loaded").toBool(); }));
  EXPECT_TRUE(chatModel()->property("streaming").toBool()) << "the reply under way shows, with its stop button";
  EXPECT_EQ(find("sendButton")->property("icon").toString(), "stop");
  ASSERT_TRUE(test::waitUntil([&] { return assistantTexts().contains("The beginning and the middle"); }));
  ASSERT_NO_FATAL_FAILURE(shootBoth("reply-taken-up"));
  piece(", then the end.");
  stream->finish();
  ASSERT_TRUE(test::waitUntil([&] { return !chatModel()->property("busy").toBool(); }));
  // Two rows, the question and one reply made of all three pieces: what came before, during and
  // after the page's absence is stored as a single message.
  ASSERT_TRUE(test::waitUntil([&] { return test::await(chats().messages(chatId)).size() == 2; }));
  EXPECT_EQ(test::await(chats().messages(chatId)).back().content, "The beginning and the middle, then the end.");
  EXPECT_TRUE(assistantTexts().contains("The beginning and the middle, then the end."));
}

// A user at the end of the chat stays there as the reply grows and when it ends, also in a chat opened again
// mid-reply; one who scrolled up with the wheel stays where they are.
TEST_P(AiChatsScreenTest, TheListKeepsToTheEndOfAGrowingReplyUnlessTheUserScrolledUp) {
  std::int64_t chatId = 0;
  ASSERT_NO_FATAL_FAILURE(openChats([&](RootContainer& container) {
    const ChatRepository repo(*container.database);
    chatId = test::await(repo.createChat(1)).id;
    // Twelve question and answer pairs give 24 messages, far more than fit on either layout, so
    // the list has somewhere to scroll.
    for (int i = 0; i < 12; ++i) {
      test::await(repo.addMessage(chatId, QString("Question %1").arg(i), true));
      test::await(
          repo.addMessage(chatId, QString("Answer %1 with a few words to wrap.\n\nAnd a second line.").arg(i), false));
    }
  }));
  scriptReplies();
  ASSERT_NO_FATAL_FAILURE(openChatCard());
  QQuickItem* list = find("chatMessages");
  ASSERT_NE(list, nullptr);
  // These lambdas capture the list pointer by reference. When it is later pointed at the reopened
  // chat's list, they read the new item without being made again.
  const auto atEnd = [&] { return list->property("atEnd").toBool(); };
  const auto contentY = [&] { return list->property("contentY").toDouble(); };
  ASSERT_TRUE(test::waitUntil(atEnd)) << "a chat opens at its end";
  // The sign gives the direction and the size the number of notches: wheel(12) sends twelve events
  // of +120, Qt's angle for one ordinary notch, and moves towards older messages. The events go
  // through the window at the list's centre, and the last pause lets the scrolling come to rest.
  const auto wheel = [&](int steps) {
    const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    for (int i = 0; i < std::abs(steps); ++i) {
      QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, steps > 0 ? 120 : -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(&window, &event);
      settle(30);
    }
    settle(400);
  };
  int line = 0;
  const auto grow = [&](int lines) {
    // The blank line after each sentence makes it a paragraph of its own, so every piece adds
    // height and really pushes the end of the list down.
    for (int i = 0; i < lines; ++i) piece(QString("Line %1 of the reply.\n\n").arg(++line));
    settle(100);
  };

  ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
  type("Write a lot");
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return stream != nullptr && chatModel()->property("streaming").toBool(); }));
  for (int round = 0; round < 4; ++round) {
    grow(6);
    EXPECT_TRUE(test::waitUntil(atEnd)) << "round " << round << ": the growing reply keeps the end in sight";
  }
  wheel(12);
  ASSERT_FALSE(atEnd()) << "the wheel moved the list up";
  // New text is added below the reader, so the scroll offset itself should not change. Both the
  // growth and the end of the reply are measured against this value.
  const double readingAt = contentY();
  grow(10);
  EXPECT_NEAR(contentY(), readingAt, 1) << "a user who scrolled up stays where they are";
  EXPECT_FALSE(atEnd());
  stream->finish();
  ASSERT_TRUE(test::waitUntil([&] { return !chatModel()->property("busy").toBool(); }));
  settle();
  EXPECT_NEAR(contentY(), readingAt, 1) << "nor does the end of the reply move them";

  // Opened again mid-reply, the chat shows the end, and still does when the reply ends.
  press(Qt::Key_Tab);
  ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
  type("And more");
  press(Qt::Key_Return);
  // The stream is still set from the first reply, so only the streaming state tells that the
  // second one is under way.
  ASSERT_TRUE(test::waitUntil([&] { return chatModel()->property("streaming").toBool(); }));
  grow(8);
  if (mobile()) {
    ASSERT_NO_FATAL_FAILURE(tapNamed("chatBack"));
    ASSERT_TRUE(test::waitUntil([&] { return currentRoute() == "/" && find("aiChatScreen") == nullptr; }));
  } else {
    // The wide layout has no way back from the pane, so the chat is left by making a new one,
    // which takes its place there.
    ASSERT_NO_FATAL_FAILURE(tapNamed("newChatButton"));
    ASSERT_TRUE(test::waitUntil([&] { return chatModel() && chatModel()->property("chatId").toLongLong() != chatId; }));
  }
  // The reply grows while its chat is not shown, so the reopened list has to find an end that has
  // moved since it was left.
  grow(4);
  settle();
  QQuickItem* card = nullptr;
  // On the wide layout there are now two chats, so the row is picked by its id and not by the
  // card's name.
  for (QQuickItem* row : itemsNamed("chatRow"))
    if (row->property("chatId").toLongLong() == chatId) card = row;
  ASSERT_NE(card, nullptr);
  ASSERT_NO_FATAL_FAILURE(tap(card));
  ASSERT_TRUE(test::waitUntil([&] { return chatModel() && chatModel()->property("chatId").toLongLong() == chatId; }));
  ASSERT_TRUE(test::waitUntil([&] { return chatModel()->property("loaded").toBool(); }));
  list = find("chatMessages");
  ASSERT_TRUE(test::waitUntil(atEnd)) << "the chat opened again mid-reply shows its end";
  grow(6);
  EXPECT_TRUE(test::waitUntil(atEnd));
  stream->finish();
  ASSERT_TRUE(test::waitUntil([&] { return !chatModel()->property("busy").toBool(); }));
  settle();
  EXPECT_TRUE(atEnd()) << "the reply's end stays in sight, not the chat's first message";
  // A list resting at its very top could also call itself at the end if its height were misjudged.
  // Asking for more than 100 pixels below the origin rules that out.
  EXPECT_GT(contentY(), list->property("originY").toDouble() + 100);
  ASSERT_NO_FATAL_FAILURE(shootBoth("reply-ended-at-end"));
}

// The Undo of a deleted chat sits under the list on the desktop layout, where it covers nothing of the open chat.
TEST_P(AiChatsScreenTest, TheUndoOfADeletedChatLeavesTheOpenChatsFieldUncovered) {
  ASSERT_NO_FATAL_FAILURE(openChats([&](RootContainer& container) {
    const ChatRepository repo(*container.database);
    for (const char* title : {"Kept", "Deleted"}) {
      const std::int64_t id = test::await(repo.createChat(1)).id;
      test::await(repo.renameChat(id, title));
    }
  }));
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles().size() == 2; }));
  QQuickItem* kept = nullptr;
  QQuickItem* doomed = nullptr;
  // With two rows, whichever is not titled "Kept" is the one to delete. The assertion below makes
  // sure that both were found.
  for (QQuickItem* row : itemsNamed("chatRow"))
    (row->property("shownTitle").toString() == "Kept" ? kept : doomed) = row;
  ASSERT_TRUE(kept && doomed);
  // The open chat matters only where list and pane stand side by side; on the narrow layout
  // opening it would cover the list that holds the card to delete.
  if (!mobile()) {
    ASSERT_NO_FATAL_FAILURE(tap(kept));
    ASSERT_NE(waitFor("chatInputBar"), nullptr);
  }
  QQuickItem* actions = nullptr;
  // Every row has a button of this name, so the one wanted is recognised by lying inside the
  // chosen row.
  for (QQuickItem* button : itemsNamed("chatActionsButton"))
    if (doomed->isAncestorOf(button)) actions = button;
  ASSERT_NE(actions, nullptr);
  ASSERT_NO_FATAL_FAILURE(tap(actions));
  ASSERT_NO_FATAL_FAILURE(tapNamed("deleteChatButton"));
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles() == QStringList{"Kept"}; }));
  QQuickItem* body = waitFor("snackBarBody");
  ASSERT_NE(body, nullptr);
  // The bar is measured after it has come to rest, since a rectangle taken during its entrance
  // would not be its final place.
  settle();
  const QRectF bar = sceneRect(body);
  EXPECT_TRUE(QRectF(0, 0, window.width(), window.height()).contains(bar));
  if (!mobile()) {
    EXPECT_FALSE(bar.intersects(sceneRect(find("chatInputBar")))) << "the Undo covers the message field";
    EXPECT_TRUE(sceneRect(find("chatList")).contains(bar)) << "the Undo sits under the list";
  }
  shoot(QString("ai-chats-undo-placed-%1.png").arg(layout()));
  ASSERT_NO_FATAL_FAILURE(tapNamed("snackBarAction"));
  ASSERT_TRUE(test::waitUntil([&] { return listedTitles().size() == 2; }));
}

// The field takes what the cap allows; what the loaded model's tokenizer then counts too long is refused before
// it is sent, in the interface's language, and stays in the field. The tiny model reads an accented letter as two
// tokens.
TEST_P(AiChatsScreenTest, AMessageTooLongForTheModelIsRefusedInTheUsersLanguageAndKept) {
  std::int64_t chatId = 0;
  ASSERT_NO_FATAL_FAILURE(openChats(
      [&](RootContainer& container) { chatId = test::await(ChatRepository(*container.database).createChat(1)).id; }));
  ASSERT_NO_FATAL_FAILURE(openChatCard());
  ASSERT_TRUE(test::waitUntil([&] { return chatModel()->property("loaded").toBool(); }));
  // 1500 letters at two tokens each make about 3000 tokens, while the field's cap sees just 1500
  // characters. The text passes the first limit and fails the second.
  const QString accented = QString(1500, QChar(0xE9));
  // Guards the premise: were the cap lower, the paste would be cut and the test would meet the
  // other limit and its other sentence.
  ASSERT_LT(accented.size(), chatModel()->property("inputLimit").toInt());
  ASSERT_NO_FATAL_FAILURE(tapNamed("chatInput"));
  QGuiApplication::clipboard()->setText(accented);
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(find("chatInputLimit"), nullptr) << "under the cap the field says nothing yet";
  press(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return chatModel()->property("tooLong").toBool(); }, 30000));
  EXPECT_EQ(fieldText("chatInput"), accented) << "the text stays in the field";
  ASSERT_NE(waitFor("chatInputLimit"), nullptr);
  EXPECT_EQ(find("chatInputLimit")->property("text").toString(),
            "This message is longer than the model can read. Shorten it, then send it.");
  // Gives a late write or a late row time to appear, so the two checks for nothing sent mean
  // something.
  settle();
  EXPECT_TRUE(test::await(chats().messages(chatId)).empty()) << "nothing was sent or stored";
  EXPECT_EQ(chatModel()->property("messages").value<QObject*>()->property("count").toInt(), 0);

  // This is the engine's own singleton, the object QML uses, so a change here reaches the
  // interface that is already open.
  auto* changer = engine->singletonInstance<LocaleChanger*>(qmlTypeId("Vellora", 1, 0, "LocaleChanger"));
  ASSERT_TRUE(changer->changeLocale(QStringLiteral("pt_BR")));
  // Nothing is sent again: the sentence already on screen has to change its language in place.
  EXPECT_TRUE(test::waitUntil([&] {
    return find("chatInputLimit")->property("text").toString() ==
           "Esta mensagem é mais longa do que o modelo consegue ler. Encurte a mensagem e envie de novo.";
  }));
  ASSERT_NO_FATAL_FAILURE(shootBoth("too-long"));
  ASSERT_TRUE(changer->changeLocale(QStringLiteral("en")));

  // Shortened, the note goes, and the message is sent.
  press(Qt::Key_A, Qt::ControlModifier);
  // Ctrl+A has selected the whole text, so this paste replaces the 1500 letters and does not add
  // to them. A hundred letters come to about 200 tokens.
  QGuiApplication::clipboard()->setText(QString(100, QChar(0xE9)));
  press(Qt::Key_V, Qt::ControlModifier);
  settle();
  EXPECT_EQ(find("chatInputLimit"), nullptr) << "the refusal goes with the change";
  press(Qt::Key_Return);
  // Waits for one row or more, since the reply may be stored by the time of the look. The question
  // is the first row either way.
  ASSERT_TRUE(test::waitUntil([&] { return test::await(chats().messages(chatId)).size() >= 1; }, 30000));
  EXPECT_EQ(test::await(chats().messages(chatId)).front().content, QString(100, QChar(0xE9)));
  // Lets the real reply run to its end, so the fixture is not taken down while the model is still
  // writing.
  ASSERT_TRUE(test::waitUntil([&] { return !chatModel()->property("busy").toBool(); }, 120000));
}

TEST_P(AiChatsScreenTest, ChatDatesFollowASwitchOfLanguageAtOnce) {
  ASSERT_NO_FATAL_FAILURE(openChats());
  // The chat is created straight in the database, so it has to belong to the active project for
  // the open list to show it.
  const std::optional<std::int64_t> project = app->scope().read(activeProjectProvider).activeId();
  ASSERT_TRUE(project.has_value());
  const Chat chat = test::await(chats().createChat(*project));
  // Gives an empty string while no date is shown, so a wait can poll it before the card has been
  // built.
  const auto shownDate = [&] {
    QQuickItem* date = find("chatDate");
    return date ? date->property("text").toString() : QString();
  };
  ASSERT_TRUE(test::waitUntil([&] { return !shownDate().isEmpty(); }));
  // The expected text comes from the same formatting function with an explicit locale, so the test
  // pins which language is used and not the exact wording of a date.
  EXPECT_EQ(shownDate(), AiChatsScreenModel::dateText(chat.createdAt, QLocale(QLocale::English)));

  auto* changer = engine->singletonInstance<LocaleChanger*>(qmlTypeId("Vellora", 1, 0, "LocaleChanger"));
  ASSERT_NE(changer, nullptr);
  ASSERT_TRUE(changer->changeLocale(QStringLiteral("ru")));
  const QString russian = AiChatsScreenModel::dateText(chat.createdAt, QLocale(QStringLiteral("ru")));
  // If both languages gave the same text, the wait below would pass without any switch, so the two
  // are first shown to differ.
  ASSERT_NE(russian, AiChatsScreenModel::dateText(chat.createdAt, QLocale(QLocale::English)));
  EXPECT_TRUE(test::waitUntil([&] { return shownDate() == russian; })) << shownDate().toStdString();
  ASSERT_TRUE(changer->changeLocale(QStringLiteral("en")));
}

// Every test runs once at each width, with the layout added to its name. The suffixes must differ
// from each other and hold only letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Layouts, AiChatsScreenTest, ::testing::Values(1280, 420),
                         [](const ::testing::TestParamInfo<int>& layout) {
                           return layout.param < 900 ? std::string("Mobile") : std::string("Desktop");
                         });

}  // namespace
