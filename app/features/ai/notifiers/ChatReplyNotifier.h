#pragma once

#include <QFuture>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/database/rows/TodoStatusData.h"
#include "core/di/Provider.h"
#include "features/ai/data/AiMessage.h"
#include "features/ai/data/AiModel.h"
#include "features/ai/data/ChatProposal.h"
#include "features/ai/data/ChatRepository.h"
#include "features/ai/data/ChatTurn.h"

namespace vellora {

class AiModelsNotifier;
class AppDatabase;
class AppLocalizations;

// What a chat asks of the assistant, for the model chosen when a message is sent: a structured turn, or a free
// answer streamed to `onPiece` (cancelling its future stops it). The ready model's AiService unless a test gives
// its own.
struct ChatAssistant {
  std::function<QFuture<ChatTurn>(const std::vector<AiMessage>& history, AiModel model,
                                  const std::vector<TodoStatusData>& statuses)>
      turn;
  std::function<QFuture<void>(const std::vector<AiMessage>& history, AiModel model, QObject* context,
                              std::function<void(const QString&)> onPiece)>
      chat;
};

// The replies the assistant is writing in stored chats, apart from any screen: a reply goes on when the chat's
// screen (or the whole chats page) goes, is stored when it ends, or as far as it came when it is stopped, and a
// screen opened on the chat meanwhile takes it up where it is. At most one reply per chat. Lives as long as the
// process's scope; everything runs on the UI thread.
class ChatReplyNotifier : public QObject {
  Q_OBJECT

 public:
  // A reply under way.
  struct Reply {
    QString text;            // the pieces received so far (a streaming reply)
    bool streaming = false;  // false: a task-mode turn, whose answer comes whole and cannot be stopped
  };

  // `models` gives the service the replies run on.
  ChatReplyNotifier(AppDatabase& database, std::shared_ptr<AiModelsNotifier> models, QObject* parent = nullptr);
  ~ChatReplyNotifier() override;

  // The chat's reply under way, or null.
  [[nodiscard]] const Reply* reply(std::int64_t chatId) const;
  // Stores the user's `text` and asks `model` for the reply to `history` (which ends with that text): a free
  // answer, or in task mode a structured turn whose tasks without a status take the first of `statuses`.
  // False, doing nothing, while the chat has a reply under way.
  bool send(std::int64_t chatId, const QString& text, std::vector<AiMessage> history, AiModel model, bool taskMode,
            std::vector<TodoStatusData> statuses);
  // Ends a streaming reply with the text received so far (nothing is stored when none came); a task-mode turn
  // goes on.
  void stop(std::int64_t chatId);
  // The chat is being deleted: its reply stops and nothing more of it is stored.
  void discard(std::int64_t chatId);
  // Replaces the assistant that answers (tests script the answers this way).
  void setAssistant(ChatAssistant assistant) { assistant_ = std::move(assistant); }
  // The message table that the sentence of a failed reply comes from (English until a screen gives its own).
  void setTexts(std::shared_ptr<const AppLocalizations> texts);

 signals:
  void pieceArrived(qint64 chatId, const QString& piece);
  // The reply ended as `text` (trimmed; empty: nothing is stored). Its storing is under way.
  void replyEnded(qint64 chatId, const QString& text);
  // The reply is stored as message `messageId`, carrying `proposal` when it proposed tasks.
  void replyStored(qint64 chatId, qint64 messageId, const std::optional<vellora::ChatProposal>& proposal);

 private:
  struct Running {
    Reply reply;
    quint64 serial = 0;
    QFuture<void> work;  // cancelling it stops the model
  };

  [[nodiscard]] bool current(std::int64_t chatId, quint64 serial) const;
  [[nodiscard]] ChatAssistant assistantFor(std::int64_t chatId) const;
  // "⚠️ " and the sentence of the failure being handled (inside a handler of one).
  [[nodiscard]] QString failureLine(std::int64_t chatId) const;
  void finish(std::int64_t chatId, quint64 serial, const QString& text, std::vector<TaskDraft> tasks = {},
              bool linked = false);

  ChatRepository chats_;
  std::shared_ptr<AiModelsNotifier> models_;
  std::optional<ChatAssistant> assistant_;
  std::shared_ptr<const AppLocalizations> texts_;
  std::map<std::int64_t, Running> running_;
  // Counts the replies, so that a late answer of one that was stopped or discarded is dropped.
  quint64 serial_ = 0;
};

// The process's chat replies, over the container's database and the models state.
extern const Provider<ChatReplyNotifier> chatReplyNotifier;

}  // namespace vellora
