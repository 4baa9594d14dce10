/*
 * Keeps the chats list in step with a live database watch on the active project, and handles
 * selection, creation and delayed deletion. Every change to the list passes through showChats,
 * which filters the last result by the waiting deletion and by those already written but still
 * listed. A deletion moves from pendingDelete_ to deleting_ when finishDelete writes it, and
 * leaves that set when a result no longer has the chat or the write fails.
 */
#include "features/ai/presentation/AiChatsScreenModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <set>
#include <utility>

#include "core/database/AppDatabase.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/ai/AiLogging.h"
#include "features/ai/notifiers/ChatReplyNotifier.h"
#include "features/ai/presentation/AiUiLocale.h"
#include "features/ai/presentation/ChatFailure.h"
#include "features/project/notifiers/ActiveProjectNotifier.h"
#include "features/project/notifiers/ProjectProviders.h"

namespace vellora {

AiChatsScreenModel::AiChatsScreenModel(QObject* parent)
    : ScopedModel(parent),
      rows_({{"chatId", [](const ChatRow& row) { return QVariant::fromValue(qint64(row.id)); }},
             {"title", [](const ChatRow& row) { return QVariant(row.title); }},
             {"dateText", [](const ChatRow& row) { return QVariant(row.dateText); }}}) {
  undoTimer_.setSingleShot(true);
  undoTimer_.setInterval(kUndoMs);
  connect(&undoTimer_, &QTimer::timeout, this, &AiChatsScreenModel::finishDelete);
}

AiChatsScreenModel::~AiChatsScreenModel() { finishDelete(); }

qint64 AiChatsScreenModel::openChatId() const {
  if (selectedId_ == 0) return 0;
  // The selection may be ahead of the list: a chat just created is selected before the watch
  // reports it, and counts as open only once its row is there.
  for (const ChatRow& row : rows_.rows()) {
    if (row.id == selectedId_) return selectedId_;
  }
  return 0;
}

QString AiChatsScreenModel::dateText(const QDateTime& createdAt, const QLocale& locale) {
  // The day is taken after conversion to local time: a chat created on 5 March 2024 at 23:30 UTC
  // reads "Wed, Mar 6" in English at UTC+2.
  return locale.toString(createdAt.toLocalTime().date(), QStringLiteral("ddd, MMM d"));
}

void AiChatsScreenModel::bind(ProviderScope& scope) {
  if (AppDatabase* database = findDatabase(scope)) repo_.emplace(*database);
  activeProject_ = scope.readShared(activeProjectProvider);
  connect(activeProject_.get(), &ActiveProjectNotifier::stateChanged, this, &AiChatsScreenModel::followProject);
  followProject();
}

void AiChatsScreenModel::followProject() {
  const std::optional<std::int64_t> projectId = activeProject_->activeId();
  // The notifier's state can change without another project becoming active; the running watch and
  // its rows are then kept.
  if (projectId == projectId_ && (watch_ || !projectId)) return;
  projectId_ = projectId;
  // Destroying the old watch also ends its connections, so no late result of the previous project
  // can fill the cleared list.
  watch_.reset();
  rows_.setRows({});
  if (projectId_ && repo_) {
    watch_ = repo_->watchChats(*projectId_);
    connect(watch_.get(), &WatchBase::resultReady, this, &AiChatsScreenModel::showChats);
    connect(watch_.get(), &WatchBase::errorOccurred, this,
            [](const QString& message) { qCDebug(lcAi).noquote() << "Listing chats failed:" << message; });
  }
  emit projectChanged();
  emit selectionChanged();
}

void AiChatsScreenModel::showChats() {
  // Deleting and undoing call this too, possibly before the watch has its first result.
  if (!watch_ || !watch_->value()) return;
  // Noted before the rows change, so that selectionChanged goes out only when the pane's chat
  // appeared or vanished.
  const qint64 open = openChatId();
  const QLocale locale = uiLocale(this);
  std::vector<ChatRow> rows;
  rows.reserve(watch_->value()->size());
  std::set<qint64> stillListed;
  for (const Chat& chat : *watch_->value()) {
    if (deleting_.contains(chat.id)) stillListed.insert(chat.id);
    if (chat.id != pendingDelete_ && !deleting_.contains(chat.id))
      rows.push_back({chat.id, chat.title, dateText(chat.createdAt, locale)});
  }
  // A written deletion's id may come back with a new chat once the list has shown it gone.
  deleting_ = std::move(stillListed);
  rows_.setRows(std::move(rows));
  if (openChatId() != open) emit selectionChanged();
}

void AiChatsScreenModel::newChat(bool asPage) {
  if (!repo_ || !projectId_) return;
  repo_->createChat(*projectId_)
      .then(this,
            [this, asPage](const Chat& chat) {
              if (asPage) {
                emit openRequested(chat.id, chat.title);
              } else {
                setSelected(chat.id);
              }
            })
      .onFailed(this, [] { qCDebug(lcAi).noquote() << "Creating a chat failed:" << currentFailureText(); });
}

void AiChatsScreenModel::select(qint64 chatId) { setSelected(chatId); }

void AiChatsScreenModel::deleteChat(qint64 chatId) {
  if (!repo_ || chatId == pendingDelete_) return;
  // Only one deletion can wait, so the earlier one is written before its id is overwritten.
  finishDelete();
  pendingDelete_ = chatId;
  // Remembered before setSelected(0) clears the selection, so that undo can restore it.
  pendingWasSelected_ = selectedId_ == chatId;
  if (pendingWasSelected_) setSelected(0);
  showChats();
  undoTimer_.start();
  emit pendingDeleteChanged();
}

void AiChatsScreenModel::undoDelete() {
  if (pendingDelete_ == 0) return;
  undoTimer_.stop();
  const qint64 chatId = std::exchange(pendingDelete_, 0);
  // The row returns before it is selected, so openChatId already finds it when selectionChanged is
  // emitted.
  showChats();
  if (pendingWasSelected_) setSelected(chatId);
  emit pendingDeleteChanged();
}

void AiChatsScreenModel::holdUndo(bool held) {
  if (pendingDelete_ == 0) return;
  if (held) {
    undoTimer_.stop();
  } else {
    // Starting gives the full interval again: a deletion held after 3 of its 4 seconds gets 4
    // more, not 1.
    undoTimer_.start();
  }
}

void AiChatsScreenModel::finishDelete() {
  if (pendingDelete_ == 0) return;
  undoTimer_.stop();
  // Clearing the id first makes a second call, such as the destructor's, return at once.
  const qint64 chatId = std::exchange(pendingDelete_, 0);
  emit pendingDeleteChanged();
  // Without its scope the process is ending, the database with it: the chat stays.
  if (!scope()) return;
  // A reply outlives its screen; nobody will read it once its chat is gone.
  scope()->readShared(chatReplyNotifier)->discard(chatId);
  // Takes over from pendingDelete_ in hiding the chat, which would otherwise reappear if the list
  // were rebuilt before the watch reports the deletion.
  deleting_.insert(chatId);
  // The destructor also comes here, so the failure handler runs on qApp and reaches the page
  // through a QPointer. If the page still exists, the chat returns to its list.
  repo_->deleteChat(chatId).onFailed(qApp, [page = QPointer<AiChatsScreenModel>(this), chatId] {
    qCDebug(lcAi).noquote() << "Deleting a chat failed:" << currentFailureText();
    if (page && page->deleting_.erase(chatId) != 0) page->showChats();
  });
}

void AiChatsScreenModel::setSelected(qint64 chatId) {
  if (chatId == selectedId_) return;
  selectedId_ = chatId;
  emit selectionChanged();
}

}  // namespace vellora
