// The chat screen's costs in a chat of 200 messages: one streamed piece into the growing reply's row, read back
// the way the view reads it (goal: under 1 ms, averaged over a 2,000-token reply), and opening the chat, from
// the database to the list model with the rows on screen rendered (goal: within one 16 ms frame). Then a chat of
// a pasted 1,000,000-character message and a 2,000,000-character reply opened the same way (goal: within one
// frame), and what a bubble costs to draw a part of a message (6,000 characters) against a whole long one: the
// user's plain text edit, the assistant's rich text view, and the reply made into safe rich text.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "BenchRunner.h"
#include "LongChatText.h"
#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ChatRepository.h"
#include "features/ai/presentation/AiChatScreenModel.h"
#include "features/ai/presentation/ChatMessagesModel.h"
#include "features/project/notifiers/ActiveProjectNotifier.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoStatusesNotifier.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace {

using namespace vellora;

constexpr int kMessages = 200;
constexpr int kReplyTokens = 2000;

// An assistant answer of a few paragraphs with the usual markdown.
QString assistantText(int i) {
  return QStringLiteral(
             "Here is **step %1** of the plan:\n\n- pack the boxes\n- book the van for *Friday*\n\n"
             "See [the checklist](https://example.com/list/%1) before you start.")
      .arg(i);
}

std::vector<ChatMessagesModel::Message> conversation() {
  std::vector<ChatMessagesModel::Message> messages;
  for (int i = 0; i < kMessages; ++i) {
    if (i % 2 == 0) {
      messages.push_back({true, QStringLiteral("Question number %1 about the move").arg(i)});
    } else {
      messages.push_back({false, assistantText(i)});
    }
  }
  return messages;
}

// The i-th token of a long reply: words, with a paragraph break every 60 tokens and a list now and then.
QString token(int i) {
  if (i % 60 == 59) return QStringLiteral(".\n\n");
  if (i % 240 == 120) return QStringLiteral("\n\n- ");
  if (i % 20 == 7) return QStringLiteral(" **important**");
  return QStringLiteral(" word%1").arg(i % 97);
}

void AppendPiece(benchmark::State& state) {
  ChatMessagesModel model;
  model.setMessages(conversation());
  model.beginReply();
  int produced = 0;
  for (auto _ : state) {
    if (produced == kReplyTokens) {
      state.PauseTiming();
      model.endReply(model.replyText());
      model.beginReply();
      produced = 0;
      state.ResumeTiming();
    }
    model.appendPiece(token(produced++));
    model.showPieces();  // as the next frame does
    const QModelIndex last = model.index(model.rowCount() - 1);
    benchmark::DoNotOptimize(last.data(ChatMessagesModel::HtmlRole));
    benchmark::DoNotOptimize(last.data(ChatMessagesModel::OpenHtmlRole));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AppendPiece)->Iterations(kReplyTokens * 2)->Unit(benchmark::kMicrosecond);

// A database with one chat of 200 messages, every tenth reply with a stored proposal, and the scope a chat
// screen reads.
struct StoredChat {
  StoredChat() {
    database = std::make_shared<AppDatabase>(DatabaseConnection::file(dir.filePath("database3.sqlite")));
    bench::awaitResult(database->run([](DbSession& s) { s.execute("INSERT INTO projects (name) VALUES ('Home')"); }));
    ChatRepository chats(*database);
    chatId = bench::awaitResult(chats.createChat(1)).id;
    const QDateTime start(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime);
    const QString proposal =
        ChatProposal(
            0, {TaskDraft("Pack", std::nullopt, start, start.addSecs(3600), TodoPriority::low, false, 1, std::nullopt)},
            false)
            .toJson();
    const std::vector<ChatMessagesModel::Message> messages = conversation();
    for (std::size_t i = 0; i < messages.size(); ++i) {
      const ChatMessagesModel::Message& message = messages[i];
      const bool withTasks = !message.isUser && i % 20 == 1;
      bench::awaitResult(chats.addMessage(chatId, message.text, message.isUser,
                                          withTasks ? std::optional<QString>(proposal) : std::nullopt));
    }
    projects.add("Home");
    // The chat's replies run on the container's AI service, here over an empty model folder of its own.
    scope.overrideWith(dependProvider,
                       std::make_shared<RootContainer>(RootContainer{
                           .database = database,
                           .todoRepository = std::shared_ptr<TodoRepository>(std::shared_ptr<void>(), &repository),
                           .aiService = std::make_shared<AiService>(std::make_shared<test::FakeLocaleStorage>(),
                                                                    emptyModelFolder())}));
    scope.overrideWith(activeProjectProvider, std::make_shared<ActiveProjectNotifier>(projects, storage));
    scope.overrideWith(todoStatusesNotifierProvider, std::make_shared<TodoStatusesNotifier>(repository));
  }

  [[nodiscard]] AiService::Options emptyModelFolder() const {
    AiService::Options options;
    options.cacheFolder = dir.filePath("models");
    return options;
  }

  QTemporaryDir dir;
  std::shared_ptr<AppDatabase> database;
  std::int64_t chatId = 0;
  test::ScriptedTodoRepository repository;
  test::FakeProjectRepository projects;
  test::FakeLocaleStorage storage;
  ProviderScope scope;
};

void OpenChat(benchmark::State& state) {
  StoredChat stored;
  for (auto _ : state) {
    AiChatScreenModel model;
    model.setChatId(stored.chatId);
    model.setScope(stored.scope);
    while (!model.loaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The view opens at the end: the last screenful of rows is rendered.
    ChatMessagesModel& messages = *model.messages();
    for (int row = messages.rowCount() - 12; row < messages.rowCount(); ++row) {
      benchmark::DoNotOptimize(messages.index(row).data(ChatMessagesModel::HtmlRole));
    }
    if (messages.rowCount() != kMessages) state.SkipWithError("the chat did not load whole");
  }
}
BENCHMARK(OpenChat)->Unit(benchmark::kMillisecond);

void OpenChatOfMegabytes(benchmark::State& state) {
  StoredChat stored;
  ChatRepository chats(*stored.database);
  const std::int64_t chatId = bench::awaitResult(chats.createChat(1)).id;
  bench::awaitResult(chats.addMessage(chatId, test::longChatText(1'000'000), true));
  bench::awaitResult(chats.addMessage(chatId, test::longChatText(2'000'000), false));
  for (auto _ : state) {
    AiChatScreenModel model;
    model.setChatId(chatId);
    model.setScope(stored.scope);
    while (!model.loaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Both rows are on screen: what their bubbles are given.
    ChatMessagesModel& messages = *model.messages();
    for (int row = 0; row < messages.rowCount(); ++row) {
      benchmark::DoNotOptimize(messages.index(row).data(ChatMessagesModel::TextRole));
      benchmark::DoNotOptimize(messages.index(row).data(ChatMessagesModel::HtmlRole));
    }
  }
}
BENCHMARK(OpenChatOfMegabytes)->Unit(benchmark::kMillisecond);

// A bubble's text edit, `width` wide and of `format` ("PlainText" or "RichText"), made for `text` and drawn once.
void drawBubbleText(benchmark::State& state, const char* format, int width, const QString& text) {
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(QStringLiteral("import QtQuick\nTextEdit { width: %1; readOnly: true; textFormat: TextEdit.%2; "
                                   "wrapMode: TextEdit.Wrap; font.pixelSize: 16 }")
                        .arg(width)
                        .arg(QLatin1String(format))
                        .toUtf8(),
                    QUrl());
  QQuickWindow window;
  window.resize(720, 800);
  window.show();
  for (auto _ : state) {
    std::unique_ptr<QObject> object(component.create());
    auto* edit = qobject_cast<QQuickItem*>(object.get());
    if (edit == nullptr) {
      state.SkipWithError("the text edit did not load");
      return;
    }
    edit->setParentItem(window.contentItem());
    edit->setProperty("text", text);
    benchmark::DoNotOptimize(window.grabWindow());
  }
}

// A user bubble: plain text of `range(0)` characters wrapped to the column.
void BubbleText(benchmark::State& state) {
  drawBubbleText(state, "PlainText", 656, test::longChatText(state.range(0)).left(state.range(0)));
}
BENCHMARK(BubbleText)->Arg(6000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// An assistant bubble: the safe rich text of `range(0)` characters of a reply.
void BubbleRichText(benchmark::State& state) {
  drawBubbleText(state, "RichText", 618,
                 ChatMarkdown::toSafeHtml(test::longChatText(state.range(0)).left(state.range(0))));
}
BENCHMARK(BubbleRichText)->Arg(6000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

// An assistant reply of `range(0)` characters made into a bubble's safe rich text: a part of a long reply, and a
// whole one as a bubble was given before replies were shown in parts.
void SafeHtml(benchmark::State& state) {
  const QString text = test::longChatText(state.range(0)).left(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ChatMarkdown::toSafeHtml(text));
}
BENCHMARK(SafeHtml)->Arg(6000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vellora::bench::pinLocalTimeZone();
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
