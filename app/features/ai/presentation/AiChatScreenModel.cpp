/*
 * Drives one chat: it reads the stored messages, sends new ones and mirrors the reply that the
 * shared reply notifier produces. After binding, signals from that notifier, filtered by chat id,
 * append pieces, end the reply and attach its proposal card. A message goes from send, through a
 * token count when its size leaves doubt, to startReply, which adds the rows before the notifier
 * is asked. The loaded, busy and streaming flags gate these steps and share one change signal, and
 * sending is refused until the first reading is over.
 */
#include "features/ai/presentation/AiChatScreenModel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <utility>

#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/platform/HeapRetention.h"
#include "features/ai/AiLogging.h"
#include "features/ai/data/AiPrompts.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ChatCapacity.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/presentation/ChatFailure.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/notifiers/ActiveProjectNotifier.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoProviders.h"

namespace vellora {

namespace {

// A chat whose text passes this many characters is large enough that closing it should return its memory.
constexpr qsizetype kLargeChat = 256 * 1024;

}  // namespace

AiChatScreenModel::AiChatScreenModel(QObject* parent)
    : ScopedModel(parent), openLink_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  // The status names are part of the task-mode system prompt, so a change to them moves the input
  // limit as well as the cards' badges. Cards are held by QPointer, so one deleted elsewhere is
  // skipped.
  connect(&statuses_, &ActiveStatuses::changed, this, [this] {
    for (const QPointer<ChatProposalModel>& proposal : proposals_) {
      if (proposal) proposal->setStatuses(statuses_.statuses());
    }
    emit inputLimitChanged();
  });
  connect(this, &AiChatScreenModel::taskModeChanged, this, &AiChatScreenModel::inputLimitChanged);
}

// The zero timer fires from the event loop, after this destructor and the members' own have run.
// It hangs on qApp because a timer bound to this object would be dropped with it.
AiChatScreenModel::~AiChatScreenModel() {
  // A long chat's text goes with the screen and its views, but the allocator keeps the freed pages unless asked
  // to give them back: once the screen is gone, it is asked.
  if (messages_.characterCount() > kLargeChat) QTimer::singleShot(0, qApp, &HeapRetention::returnFreedMemory);
}

// The messages are read when the model is bound, for the id held at that moment, so the id has to
// be set before.
void AiChatScreenModel::setChatId(qint64 chatId) {
  if (chatId == chatId_) return;
  chatId_ = chatId;
  emit chatIdChanged();
}

void AiChatScreenModel::setTaskMode(bool taskMode) {
  // The mode is frozen while busy: a message being counted is measured against one mode's prompt
  // and answer room, and startReply later uses the current mode, which must still be the same.
  if (taskMode == taskMode_ || busy_) return;
  taskMode_ = taskMode;
  emit taskModeChanged();
}

int AiChatScreenModel::inputLimit() const {
  QStringList names;
  for (const TodoStatusData& status : statuses_.statuses()) names.append(status.name);
  if (scope() != nullptr) {
    return scope()->readShared(aiModelsNotifier)->service().chatMessageCapacity(taskMode_, names);
  }
  // Not bound yet: every model loads with the default context.
  const int context = EngineLoadSettings{}.contextLength;
  return taskMode_ ? chatCapacity::messageCharacters(context, chatCapacity::kTurnAnswerTokens, chatSystemPrompt(names))
                   : chatCapacity::messageCharacters(context, chatCapacity::kChatAnswerTokens);
}

ChatProposalModel* AiChatScreenModel::proposalAt(int index) const { return messages_.proposal(index); }

// The notifier's signals are connected before load starts, so a reply that ends during the reading
// is noticed. Without a database there is no repository and no notifier, load returns at once, and
// the chat stays unloaded, which keeps send away from the null notifier.
void AiChatScreenModel::bind(ProviderScope& scope) {
  if (AppDatabase* database = findDatabase(scope)) repo_.emplace(*database);
  activeProject_ = scope.readShared(activeProjectProvider);
  statuses_.bind(scope);
  if (repo_) {
    replies_ = scope.readShared(chatReplyNotifier);
    // Pieces show at most once a frame, however fast they come.
    connect(replies_.get(), &ChatReplyNotifier::pieceArrived, this, [this](qint64 chatId, const QString& piece) {
      // Pieces that come before the messages are loaded find streaming_ false and are skipped
      // here; takeUpReply then brings in the whole text received so far, so nothing shows twice.
      if (chatId == chatId_ && streaming_) messages_.appendPiece(piece);
    });
    connect(&messages_, &ChatMessagesModel::replyGrew, this, &AiChatScreenModel::scrollToEndRequested);
    connect(replies_.get(), &ChatReplyNotifier::replyEnded, this, [this](qint64 chatId, const QString& text) {
      if (chatId != chatId_) return;
      // Until loading is over no reply row exists and busy_ is false, so the endReply below
      // returns without effect and the second reading brings the stored text.
      if (!loaded_) readAgain_ = true;
      endReply(text);
    });
    connect(replies_.get(), &ChatReplyNotifier::replyStored, this,
            [this](qint64 chatId, qint64, const std::optional<ChatProposal>& proposal) {
              if (chatId == chatId_) replyStored(proposal);
            });
  }
  emit inputLimitChanged();
  load();
}

void AiChatScreenModel::load() {
  if (!repo_) return;
  repo_->messages(chatId_)
      .then(this,
            [this](const std::vector<ChatMessage>& rows) {
              std::vector<ChatMessagesModel::Message> shown;
              shown.reserve(rows.size());
              for (const ChatMessage& row : rows) shown.push_back({row.isUser, row.content});
              proposals_.clear();
              messages_.setMessages(std::move(shown));
              // Each stored row becomes one message at the same index, so the row's index is also
              // where its card belongs. The cards follow setMessages because they attach to
              // messages already in the model.
              for (int index = 0; index < int(rows.size()); ++index) {
                const ChatMessage& row = rows[std::size_t(index)];
                if (!row.tasks) continue;
                try {
                  showProposal(index, ChatProposal::fromJson(row.id, *row.tasks));
                } catch (const std::exception& error) {
                  // The reply stays; a proposal that cannot be read shows no card.
                  qCDebug(lcAi).noquote() << "Chat message" << row.id << "has an unreadable proposal:" << error.what();
                }
              }
              // The exchange clears the flag, so one ended reply causes one more reading. loaded_
              // stays false meanwhile, which keeps sends refused until the list is complete.
              if (std::exchange(readAgain_, false)) return load();
              loaded_ = true;
              takeUpReply();
              emit stateChanged();
              emit scrollToEndRequested();
            })
      .onFailed(this, [this] {
        qCDebug(lcAi).noquote() << "Loading chat" << chatId_ << "failed:" << currentFailureText();
        // A failed reading still counts as loaded: otherwise sends would stay refused for as long
        // as the screen is open, and a reply under way would never appear.
        loaded_ = true;
        takeUpReply();
        emit stateChanged();
      });
}

void AiChatScreenModel::takeUpReply() {
  const ChatReplyNotifier::Reply* reply = replies_ ? replies_->reply(chatId_) : nullptr;
  if (reply == nullptr) return;
  messages_.beginReply();
  if (!reply->text.isEmpty()) {
    messages_.appendPiece(reply->text);
    messages_.showPieces();
  }
  // The flags are set directly instead of through setBusy, because both callers emit stateChanged
  // right after, once loaded_ is set too.
  busy_ = true;
  streaming_ = reply->streaming;
}

void AiChatScreenModel::send(const QString& input) {
  const QString text = input.trimmed();
  // The order matters: repo_ is tested before replies_ is used, as both are set together in bind.
  // The notifier is asked as well because busy_ holds only what this screen has seen of the reply.
  if (text.isEmpty() || busy_ || !loaded_ || !repo_ || text.size() > inputLimit() || replies_->reply(chatId_)) return;
  const auto models = scope()->readShared(aiModelsNotifier);
  const std::optional<AiModel> model = models->state().ready(AiModelKind::task);
  if (!model) {
    emit modelNeeded();
    return;
  }
  QStringList names;
  for (const TodoStatusData& status : statuses_.statuses()) names.append(status.name);
  AiService& service = models->service();
  // Taken before startReply adds the text to the messages; built later, the history would contain
  // the new message twice.
  std::vector<AiMessage> history = historyWith(text, service.contextLength());
  if (chatCapacity::surelyFits(text, service.contextLength(),
                               taskMode_ ? chatCapacity::kTurnAnswerTokens : chatCapacity::kChatAnswerTokens,
                               taskMode_ ? chatSystemPrompt(names) : QString())) {
    startReply(text, *model, std::move(history));
    return;
  }
  // Counted before anything is sent or stored: the field keeps the text until the count lets it go. The answer
  // goes through the replies' notifier, so that a message sent just before its screen closed is still sent.
  setBusy(true, false);
  // Everything the reply needs is copied now, since the screen and its scope may be gone when the
  // count arrives.
  const Pending pending{.chatId = chatId_,
                        .text = text,
                        .model = *model,
                        .history = std::move(history),
                        .taskMode = taskMode_,
                        .statuses = statuses_.statuses(),
                        .texts = LocaleChanger::textsOf(this)};
  const QPointer<AiChatScreenModel> screen(this);
  const std::shared_ptr<ChatReplyNotifier> replies = replies_;
  // With the screen alive the result goes through it, so rows and flags follow. With the screen
  // gone the message is sent straight from the copy, and one that does not fit is dropped because
  // no field is left to keep it.
  const auto counted = [screen, replies, pending](bool fits) {
    if (screen) return screen->counted(fits, pending);
    if (!fits) return;
    replies->setTexts(pending.texts);
    replies->send(pending.chatId, pending.text, pending.history, pending.model, pending.taskMode, pending.statuses);
  };
  // The notifier, not the screen, is the context of both continuations: with the screen as
  // context, closing it would cancel them and lose the message.
  service.chatMessageFits(text, *model, taskMode_, names)
      .then(replies.get(), counted)
      .onFailed(replies.get(), [counted, chatId = chatId_] {
        // The model could not count it (its load failed): the reply tells the user, in a sentence of its own.
        qCDebug(lcAi).noquote() << "Counting a message of chat" << chatId << "failed:" << currentFailureText();
        counted(true);
      });
}

// Busy is lifted first for the refusal; when the text fits, startReply sets it again at once with
// the right streaming flag.
void AiChatScreenModel::counted(bool fits, const Pending& pending) {
  setBusy(false, false);
  if (fits) {
    startReply(pending.text, pending.model, pending.history);
    return;
  }
  qCDebug(lcAi).noquote() << "A message of" << pending.text.size() << "characters is too long for chat" << chatId_;
  setTooLong(true);
}

void AiChatScreenModel::inputEdited() { setTooLong(false); }

void AiChatScreenModel::setTooLong(bool tooLong) {
  if (tooLong == tooLong_) return;
  tooLong_ = tooLong;
  emit tooLongChanged();
}

std::vector<AiMessage> AiChatScreenModel::historyWith(const QString& text, int contextTokens) const {
  // Tokens cover at most a few characters each, so older messages than the whole context could hold are never
  // read: they are left out before they are copied and tokenized (a pasted megabyte would cost seconds each turn).
  const qsizetype readable = qsizetype(contextTokens) * chatCapacity::kCharactersPerToken;
  qsizetype total = text.size();
  int first = messages_.messageCount();
  // Walks back from the newest message and stops at the first that does not fit, so the history
  // has no gaps. With room for 100 characters, a text of 30 and earlier messages of 50, 20 and 40
  // (oldest first), the total grows to 70, then 90; the 50 would make 140, so two messages and the
  // text are sent.
  for (; first > 0 && total + messages_.message(first - 1).text.size() <= readable; --first) {
    total += messages_.message(first - 1).text.size();
  }
  std::vector<AiMessage> history;
  history.reserve(std::size_t(messages_.messageCount() - first + 1));
  for (int index = first; index < messages_.messageCount(); ++index) {
    const ChatMessagesModel::Message& message = messages_.message(index);
    history.push_back({message.isUser ? AiMessageRole::user : AiMessageRole::assistant, message.text});
  }
  history.push_back({AiMessageRole::user, text});
  return history;
}

// The user's row and the empty reply row are in place, and the flags set, before the notifier is
// called, so a piece or an end it signals at once already has a row to go to.
void AiChatScreenModel::startReply(const QString& text, AiModel model, std::vector<AiMessage> history) {
  setTooLong(false);
  emit sent();
  messages_.append({true, text});
  messages_.beginReply();
  setBusy(true, !taskMode_);
  emit scrollToEndRequested();
  replies_->setTexts(LocaleChanger::textsOf(this));
  replies_->send(chatId_, text, std::move(history), model, taskMode_, statuses_.statuses());
}

void AiChatScreenModel::stop() {
  // streaming_ is true only after startReply or takeUpReply used the notifier, so it is not null
  // here. While a message is being counted streaming_ is false and stop does nothing.
  if (streaming_) replies_->stop(chatId_);
}

bool AiChatScreenModel::openLink(const QString& link) {
  const QUrl url = ChatMarkdown::openableLink(link);
  if (url.isEmpty()) {
    qCDebug(lcAi).noquote() << "A chat link that may not open was clicked:" << link;
    return false;
  }
  return openLink_ && openLink_(url);
}

void AiChatScreenModel::endReply(const QString& text) {
  if (!busy_) return;
  messages_.endReply(text);
  // The ended reply is the last row: with four messages shown it is row 3. An empty text leaves no
  // reply to carry a card.
  storingRow_ = text.isEmpty() ? -1 : messages_.messageCount() - 1;
  setBusy(false, false);
  emit scrollToEndRequested();
}

void AiChatScreenModel::replyStored(const std::optional<ChatProposal>& proposal) {
  // The row is used up even when no proposal came, so a later signal cannot put a card on an old
  // reply.
  const int row = std::exchange(storingRow_, -1);
  if (proposal && row >= 0 && row < messages_.messageCount()) showProposal(row, *proposal);
}

// Reached only with a repository: load returns without one, and replyStored is connected only when
// there is one.
void AiChatScreenModel::showProposal(int index, ChatProposal proposal) {
  ChatProposalModel::Services services{.chats = *repo_,
                                       .todos = findTodoRepository(*scope()),
                                       .activeProjectId = [project = activeProject_] { return project->activeId(); }};
  auto* card = new ChatProposalModel(std::move(proposal), std::move(services), this);
  card->setStatuses(statuses_.statuses());
  proposals_.emplace_back(card);
  messages_.setProposal(index, card);
}

void AiChatScreenModel::setBusy(bool busy, bool streaming) {
  busy_ = busy;
  streaming_ = streaming;
  emit stateChanged();
}

}  // namespace vellora
