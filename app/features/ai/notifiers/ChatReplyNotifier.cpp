#include "features/ai/notifiers/ChatReplyNotifier.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/ai/AiLogging.h"
#include "features/ai/data/AiService.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/notifiers/ChatReplyFailure.h"
#include "features/localizations/data/AppLocale.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "generated/AppLocalizations.h"

namespace vellora {

namespace {

const QString kWarning = QStringLiteral("\u26A0\uFE0F ");

QString failureText(const std::exception& error) { return QString::fromUtf8(error.what()); }

}  // namespace

const Provider<ChatReplyNotifier> chatReplyNotifier([](ProviderScope& scope) {
  return std::make_shared<ChatReplyNotifier>(*scope.read(dependProvider).database, scope.readShared(aiModelsNotifier));
});

ChatReplyNotifier::ChatReplyNotifier(AppDatabase& database, std::shared_ptr<AiModelsNotifier> models, QObject* parent)
    : QObject(parent),
      chats_(database),
      models_(std::move(models)),
      texts_(lookupAppLocalizations(AppLocale::parse(QStringLiteral("en")))) {}

void ChatReplyNotifier::setTexts(std::shared_ptr<const AppLocalizations> texts) {
  if (texts) texts_ = std::move(texts);
}

QString ChatReplyNotifier::failureLine(std::int64_t chatId) const {
  try {
    throw;
  } catch (const std::exception& error) {
    return kWarning + chatFailureSentence(error, *texts_, chatId);
  } catch (...) {
    return kWarning + chatFailureSentence(*texts_, chatId);
  }
}

ChatReplyNotifier::~ChatReplyNotifier() {
  // The scope ends with the process, after the database has closed: the model stops writing, and what came of a
  // reply under way is not stored.
  for (auto& [chatId, running] : running_) running.work.cancel();
}

const ChatReplyNotifier::Reply* ChatReplyNotifier::reply(std::int64_t chatId) const {
  const auto found = running_.find(chatId);
  return found != running_.end() ? &found->second.reply : nullptr;
}

bool ChatReplyNotifier::current(std::int64_t chatId, quint64 serial) const {
  const auto found = running_.find(chatId);
  return found != running_.end() && found->second.serial == serial;
}

ChatAssistant ChatReplyNotifier::assistantFor(std::int64_t chatId) const {
  if (assistant_) return *assistant_;
  AiService& service = models_->service();
  return {.turn =
              [&service](const std::vector<AiMessage>& conversation, AiModel chosen,
                         const std::vector<TodoStatusData>& statuses) {
                return service.chatTurn(conversation, chosen, statuses);
              },
          .chat =
              [&service, chatId](const std::vector<AiMessage>& conversation, AiModel chosen, QObject* context,
                                 std::function<void(const QString&)> onPiece) {
                return service.chat(conversation, chosen, context, std::move(onPiece), chatId);
              }};
}

bool ChatReplyNotifier::send(std::int64_t chatId, const QString& text, std::vector<AiMessage> history, AiModel model,
                             bool taskMode, std::vector<TodoStatusData> statuses) {
  if (running_.contains(chatId)) return false;
  const quint64 serial = ++serial_;
  Running& running = running_[chatId];
  running.serial = serial;
  running.reply.streaming = !taskMode;
  chats_.addMessage(chatId, text, true).onFailed(this, [chatId](const std::exception& error) {
    qCDebug(lcAi).noquote() << "Storing a message of chat" << chatId << "failed:" << failureText(error);
    return std::int64_t(0);
  });

  const ChatAssistant assistant = assistantFor(chatId);
  if (taskMode) {
    const std::optional<std::int64_t> firstStatus =
        statuses.empty() ? std::nullopt : std::optional<std::int64_t>(statuses.front().id);
    QFuture<ChatTurn> turn = assistant.turn(history, model, statuses);
    running.work = turn;
    turn.then(this,
              [this, chatId, serial, firstStatus](const ChatTurn& answer) {
                std::vector<TaskDraft> tasks;
                tasks.reserve(answer.tasks.size());
                for (const TaskDraft& task : answer.tasks) tasks.push_back(task.withDefaultStatus(firstStatus));
                finish(chatId, serial, answer.reply, std::move(tasks), answer.linked);
              })
        .onFailed(this, [this, chatId, serial] { finish(chatId, serial, failureLine(chatId)); });
    return true;
  }
  QFuture<void> stream = assistant.chat(history, model, this, [this, chatId, serial](const QString& piece) {
    if (!current(chatId, serial)) return;
    running_[chatId].reply.text += piece;
    emit pieceArrived(chatId, piece);
  });
  running.work = stream;
  const auto soFar = [this, chatId] { return running_.contains(chatId) ? running_[chatId].reply.text : QString(); };
  stream.then(this, [this, chatId, serial, soFar] { finish(chatId, serial, soFar()); })
      .onFailed(this, [this, chatId, serial,
                       soFar] { finish(chatId, serial, soFar() + QStringLiteral("\n\n") + failureLine(chatId)); })
      // Stopped from elsewhere (the model was unloaded or deleted): what came is kept.
      .onCanceled(this, [this, chatId, serial, soFar] { finish(chatId, serial, soFar()); });
  return true;
}

void ChatReplyNotifier::stop(std::int64_t chatId) {
  const auto found = running_.find(chatId);
  if (found == running_.end() || !found->second.reply.streaming) return;
  found->second.work.cancel();
  finish(chatId, found->second.serial, found->second.reply.text);
}

void ChatReplyNotifier::discard(std::int64_t chatId) {
  const auto found = running_.find(chatId);
  if (found == running_.end()) return;
  found->second.work.cancel();
  running_.erase(found);
  emit replyEnded(chatId, QString());
}

void ChatReplyNotifier::finish(std::int64_t chatId, quint64 serial, const QString& text, std::vector<TaskDraft> tasks,
                               bool linked) {
  if (!current(chatId, serial)) return;
  // Taken before the reply goes: `text` may be the reply's own.
  const QString reply = text.trimmed();
  running_.erase(chatId);
  if (!reply.isEmpty()) {
    std::optional<ChatProposal> proposal;
    if (!tasks.empty()) proposal.emplace(0, std::move(tasks), linked);
    // Submitted before the end is told, so that a screen reading the chat from now on finds the reply stored.
    chats_.addMessage(chatId, reply, false, proposal ? std::optional<QString>(proposal->toJson()) : std::nullopt)
        .then(this,
              [this, chatId, proposal](std::int64_t messageId) mutable {
                if (proposal) proposal->messageId = messageId;
                emit replyStored(chatId, messageId, proposal);
              })
        .onFailed(this, [chatId](const std::exception& error) {
          qCDebug(lcAi).noquote() << "Storing a reply of chat" << chatId << "failed:" << failureText(error);
        });
  }
  emit replyEnded(chatId, reply);
}

}  // namespace vellora
