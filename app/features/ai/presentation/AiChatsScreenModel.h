#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QTimer>
#include <memory>
#include <optional>
#include <set>

#include "core/ui/KeyedRowsModel.h"
#include "core/ui/ScopedModel.h"
#include "features/ai/data/ChatRepository.h"

namespace vellora {

class ActiveProjectNotifier;

// A chat as the chats list shows it. Roles: "chatId", "title" (empty while untitled), "dateText" (the creation
// day as abbreviated weekday, month and day in the interface language).
struct ChatRow {
  std::int64_t id = 0;
  QString title;
  QString dateText;
  friend bool operator==(const ChatRow&, const ChatRow&) = default;
};
using ChatRows = KeyedRowsModel<ChatRow, &ChatRow::id>;

// The chats page: the active project's chats, newest first, followed live; the chat open beside the list on the
// desktop layout; new chats and deletions. A deletion waits kUndoMs with an undo, the chat out of the list
// meanwhile; it is written when that time passes, when another chat is deleted, or when the page goes. At quit
// within that time the chat stays: the database has closed before the page goes, and a deletion the user could
// still undo is not one to finish half-way through the shutdown. Database failures are not shown: the list stays
// as last loaded.
class AiChatsScreenModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // A project is active: without one the page shows nothing.
  Q_PROPERTY(bool hasProject READ hasProject NOTIFY projectChanged)
  Q_PROPERTY(vellora::KeyedRowsModelBase* chats READ chats CONSTANT)
  // The chat chosen for the desktop pane; 0 for none.
  Q_PROPERTY(qint64 selectedId READ selectedId NOTIFY selectionChanged)
  // The chat the desktop pane shows: the chosen one while it is listed, else 0.
  Q_PROPERTY(qint64 openChatId READ openChatId NOTIFY selectionChanged)
  // The chat deleted a moment ago whose deletion can still be undone; 0 for none.
  Q_PROPERTY(qint64 pendingDeleteId READ pendingDeleteId NOTIFY pendingDeleteChanged)
  // How long a deletion can be undone, in ms.
  Q_PROPERTY(int undoMs READ undoMs CONSTANT)

 public:
  explicit AiChatsScreenModel(QObject* parent = nullptr);
  ~AiChatsScreenModel() override;

  [[nodiscard]] bool hasProject() const { return projectId_.has_value(); }
  [[nodiscard]] ChatRows* chats() { return &rows_; }
  [[nodiscard]] qint64 selectedId() const { return selectedId_; }
  [[nodiscard]] qint64 openChatId() const;
  [[nodiscard]] qint64 pendingDeleteId() const { return pendingDelete_; }

  // How long a deletion can be undone: as long as the snack bar that offers it shows.
  static constexpr int kUndoMs = 4000;
  [[nodiscard]] int undoMs() const { return kUndoMs; }
  // For tests: lets the undo time pass at once.
  void passUndoTime() { undoTimer_.setInterval(0); }

  // Creates a chat in the active project; once stored it opens as a page (`asPage`, the mobile layout) through
  // `openRequested`, or becomes the desktop pane's chat.
  Q_INVOKABLE void newChat(bool asPage);
  // Makes a listed chat the desktop pane's chat.
  Q_INVOKABLE void select(qint64 chatId);
  // Takes a chat out of the list for deletion with its messages, without asking; the pane lets go of it at once.
  // A deletion still waiting is written first.
  Q_INVOKABLE void deleteChat(qint64 chatId);
  // Brings back the chat whose deletion waits, as it was (and in the pane again if it was there).
  Q_INVOKABLE void undoDelete();
  // While held (the undo has the focus or the pointer) the waiting deletion's time stands still; let go, it
  // starts again.
  Q_INVOKABLE void holdUndo(bool held);

  // The date text of a creation time in `locale`.
  [[nodiscard]] static QString dateText(const QDateTime& createdAt, const QLocale& locale);

 signals:
  void projectChanged();
  void selectionChanged();
  // A new chat is to open as a page of its own.
  void openRequested(qint64 chatId, const QString& title);
  void pendingDeleteChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void followProject();
  void showChats();
  void setSelected(qint64 chatId);
  // Writes the waiting deletion.
  void finishDelete();

  std::optional<ChatRepository> repo_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  std::optional<std::int64_t> projectId_;
  std::unique_ptr<ChatRepository::ChatsWatch> watch_;
  ChatRows rows_;
  qint64 selectedId_ = 0;
  qint64 pendingDelete_ = 0;
  bool pendingWasSelected_ = false;
  // Deletions written but still in the list as last read: kept out of it until a reading no longer has them.
  std::set<qint64> deleting_;
  QTimer undoTimer_;
};

}  // namespace vellora
