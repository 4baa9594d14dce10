#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "core/database/rows/TodoStatusData.h"
#include "features/ai/data/ChatProposal.h"
#include "features/ai/data/ChatRepository.h"
#include "features/todo/presentation/TodoRowsModel.h"

namespace vellora {

class TodoRepository;

// One card of proposed tasks under an assistant reply: its task tiles and what the user does with them. Every
// change is stored again with the reply (the toggle and the dismissal without waiting). A creation run belongs
// to the run itself, not to the card: it goes on to its end, and stores the outcome, when the chat is closed
// meanwhile; each task's id is stored as the task is made, so a run that fails part-way leaves the made tasks
// made. The card follows the task store: a made task deleted since shows as gone.
class ChatProposalModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The chat screen makes one per stored proposal")
  // The assistant message that carries the proposal.
  Q_PROPERTY(qint64 messageId READ messageId CONSTANT)
  // The tasks are to be created as a chain.
  Q_PROPERTY(bool linked READ linked CONSTANT)
  // A creation run has finished: the tiles are the created tasks.
  Q_PROPERTY(bool created READ created NOTIFY changed)
  Q_PROPERTY(bool dismissed READ dismissed NOTIFY changed)
  // A creation run is going: the create button takes no taps.
  Q_PROPERTY(bool creating READ creating NOTIFY changed)
  // Indexes of the selected tasks, ascending.
  Q_PROPERTY(QList<int> selection READ selection NOTIFY changed)
  Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
  // The selected tasks that a run would still make (those an earlier, failed run made are left out).
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
  // Indexes of the made tasks that have been deleted since, ascending: their tiles open nothing.
  Q_PROPERTY(QList<int> gone READ gone NOTIFY changed)
  // One card per task in order: a created task under its real id, the others under -1 - index.
  Q_PROPERTY(vellora::KeyedRowsModelBase* tiles READ tiles CONSTANT)

 public:
  // What the card's actions reach: the chat's store, the task store (lives for the process) and the project that
  // new tasks join, read when a run starts.
  struct Services {
    ChatRepository chats;
    TodoRepository* todos = nullptr;
    std::function<std::optional<std::int64_t>()> activeProjectId;
  };

  ChatProposalModel(ChatProposal proposal, Services services, QObject* parent = nullptr);
  ~ChatProposalModel() override;

  [[nodiscard]] qint64 messageId() const { return record_->messageId; }
  [[nodiscard]] bool linked() const { return record_->linked; }
  [[nodiscard]] bool created() const { return record_->created; }
  [[nodiscard]] bool dismissed() const { return record_->dismissed; }
  [[nodiscard]] bool creating() const { return creating_; }
  [[nodiscard]] QList<int> selection() const;
  [[nodiscard]] int selectedCount() const { return int(record_->selected.size()); }
  [[nodiscard]] int pendingCount() const;
  [[nodiscard]] QList<int> gone() const { return QList<int>(gone_.begin(), gone_.end()); }
  [[nodiscard]] TodoRowsModel* tiles() { return &tiles_; }
  [[nodiscard]] const ChatProposal& record() const { return *record_; }

  // The badges of the tiles.
  void setStatuses(std::vector<TodoStatusData> statuses);

  // A tap on a task that is not made yet: it leaves the selection when it is in it, else joins it.
  Q_INVOKABLE void toggle(int index);
  // The card goes for good.
  Q_INVOKABLE void dismiss();
  // Creates the selected tasks in ascending order, each (when linked) related to the one created before it;
  // a task created by an earlier, failed run is not created again. Ignored while a run goes or once created.
  Q_INVOKABLE void create();

  // The tile's task for a draft: its title, times, priority, urgency and status, no description, reminder or
  // project.
  [[nodiscard]] static Todo previewTodo(const TaskDraft& draft, std::int64_t id, const QDateTime& createdAt);

 signals:
  void changed();
  // A run ended: `ok` false when a task could not be created (those before it stay).
  void createFinished(bool ok);

 private:
  class CreationRun;

  void showTiles();
  void persist() const;
  void runEnded(bool ok);
  // Follows the deletions of the made tasks, and asks the store which of them are gone already.
  void followTasks();
  void markGone(const std::vector<std::int64_t>& ids);

  std::shared_ptr<ChatProposal> record_;
  Services services_;
  TodoRowsModel tiles_;
  // The tiles' creation time: the card's, so that redrawing them changes nothing else.
  QDateTime shownAt_ = QDateTime::currentDateTime();
  bool creating_ = false;
  std::set<int> gone_;
};

}  // namespace vellora
