#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFuture>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ui/ScopedModel.h"
#include "features/ai/data/AiMessage.h"
#include "features/ai/data/AiModel.h"
#include "features/ai/data/ChatRepository.h"
#include "features/ai/data/ChatTurn.h"
#include "features/ai/notifiers/ChatReplyNotifier.h"
#include "features/ai/presentation/ChatMessagesModel.h"
#include "features/todo/presentation/ActiveStatuses.h"

namespace vellora {

class ActiveProjectNotifier;
class AppLocalizations;
class TaskDraft;

// One chat with the on-device assistant: the conversation, the reply being written and the task proposals under
// the replies that made some. A message goes to the ready task model as free chat, streamed piece by piece, or,
// in task mode, as one structured turn whose tasks become a proposal card once the reply is stored. The user's
// message is stored at once; the reply when it is complete (or stopped). The reply belongs to ChatReplyNotifier,
// not to the screen: it goes on when the screen closes, and a screen opened on the chat meanwhile shows it
// growing.
class AiChatScreenModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The chat shown, set once before the model is bound.
  Q_PROPERTY(qint64 chatId READ chatId WRITE setChatId NOTIFY chatIdChanged)
  Q_PROPERTY(vellora::ChatMessagesModel* messages READ messages CONSTANT)
  // The stored messages have been read; until then nothing is sent.
  Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
  // A reply is being produced: sends are refused.
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  // The reply being produced streams (and can be stopped); false while a task-mode turn runs.
  Q_PROPERTY(bool streaming READ streaming NOTIFY stateChanged)
  // The next message asks for tasks; not stored.
  Q_PROPERTY(bool taskMode READ taskMode WRITE setTaskMode NOTIFY taskModeChanged)
  // The active project's statuses, for the proposal tiles' badges.
  Q_PROPERTY(vellora::ActiveStatuses* statuses READ statuses CONSTANT)
  // The longest message the model can read in the present mode, in characters: the input takes no more.
  Q_PROPERTY(int inputLimit READ inputLimit NOTIFY inputLimitChanged)
  // The last message sent was refused: counted with the model's tokenizer, it is longer than the model reads.
  // Cleared when the input changes.
  Q_PROPERTY(bool tooLong READ tooLong NOTIFY tooLongChanged)

 public:
  explicit AiChatScreenModel(QObject* parent = nullptr);
  ~AiChatScreenModel() override;

  [[nodiscard]] qint64 chatId() const { return chatId_; }
  void setChatId(qint64 chatId);
  [[nodiscard]] ChatMessagesModel* messages() { return &messages_; }
  [[nodiscard]] bool loaded() const { return loaded_; }
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] bool streaming() const { return streaming_; }
  [[nodiscard]] bool taskMode() const { return taskMode_; }
  void setTaskMode(bool taskMode);
  [[nodiscard]] ActiveStatuses* statuses() { return &statuses_; }
  [[nodiscard]] int inputLimit() const;
  [[nodiscard]] bool tooLong() const { return tooLong_; }
  // The proposal shown under the message at `index`, or null.
  [[nodiscard]] ChatProposalModel* proposalAt(int index) const;

  // Sends the trimmed text. Blank text, text longer than inputLimit, a reply in progress or a chat still loading:
  // nothing happens. Without a ready task model `modelNeeded` asks for the model screen and nothing is stored.
  // A text too long to surely fit is first counted with the model's own tokenizer (busy meanwhile); one the
  // model cannot read whole is refused with `tooLong`, the text staying in the field and nothing stored.
  // Otherwise `sent` tells the field to clear, and the assistant is given the conversation back as far as the
  // model's context could hold it.
  Q_INVOKABLE void send(const QString& text);
  // The input changed: a refusal no longer applies to it.
  Q_INVOKABLE void inputEdited();
  // Ends a streaming reply with the text received so far (nothing when none came); a task-mode turn goes on.
  Q_INVOKABLE void stop();
  // Opens a clicked link of a reply when it is an http or https address with a host, or mailto; false for any
  // other link, which opens nothing.
  Q_INVOKABLE bool openLink(const QString& link);

  // Where links open: the desktop's handler unless a test gives its own.
  using LinkOpener = std::function<bool(const QUrl&)>;
  void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

 signals:
  void chatIdChanged();
  void stateChanged();
  void taskModeChanged();
  void inputLimitChanged();
  void tooLongChanged();
  // The text was taken: the field clears.
  void sent();
  // No task model is ready: the model screen should open; the text stays.
  void modelNeeded();
  // The conversation grew: the list jumps to its end after the next frame.
  void scrollToEndRequested();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void load();
  // A message counted before it is sent, and what its reply needs.
  struct Pending {
    qint64 chatId = 0;
    QString text;
    AiModel model{};
    std::vector<AiMessage> history;
    bool taskMode = false;
    std::vector<TodoStatusData> statuses;
    std::shared_ptr<const AppLocalizations> texts;
  };
  // The conversation for the model ending with `text`: as far back as a context of `contextTokens` could read.
  [[nodiscard]] std::vector<AiMessage> historyWith(const QString& text, int contextTokens) const;
  // Shows `text` as sent and asks the assistant for the reply to `history`.
  void startReply(const QString& text, AiModel model, std::vector<AiMessage> history);
  void counted(bool fits, const Pending& pending);
  void setTooLong(bool tooLong);
  // Shows the chat's reply under way, if any, after the stored messages.
  void takeUpReply();
  void endReply(const QString& text);
  void replyStored(const std::optional<ChatProposal>& proposal);
  void showProposal(int index, ChatProposal proposal);
  void setBusy(bool busy, bool streaming);

  qint64 chatId_ = 0;
  std::optional<ChatRepository> repo_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  ActiveStatuses statuses_;
  ChatMessagesModel messages_;
  std::vector<QPointer<ChatProposalModel>> proposals_;
  bool loaded_ = false;
  bool busy_ = false;
  bool streaming_ = false;
  bool taskMode_ = false;
  bool tooLong_ = false;
  std::shared_ptr<ChatReplyNotifier> replies_;
  // A reply ended while the messages were being read: the reading may have missed it, so it is read again.
  bool readAgain_ = false;
  // The row of the ended reply whose proposal card comes once it is stored; -1 for none.
  int storingRow_ = -1;
  LinkOpener openLink_;
};

}  // namespace vellora
