/*
 * Keeps a proposal card's record, its task tiles and its stored JSON in step, and turns the
 * selected drafts into tasks. The card and a running CreationRun share one ChatProposal, so an id
 * the run writes is at once visible to the card. Toggling and dismissing change the record,
 * announce it and store it; creating hands over to a run that makes one task at a time and reports
 * back through runEnded. Deletions reported by the task store only mark indexes as gone and leave
 * the record alone.
 */
#include "features/ai/presentation/ChatProposalModel.h"

#include <QPointer>
#include <algorithm>

#include "features/ai/AiLogging.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

// One creation run: it holds the record and the stores, so it finishes whether or not the card is still there.
class ChatProposalModel::CreationRun : public std::enable_shared_from_this<CreationRun> {
 public:
  CreationRun(std::shared_ptr<ChatProposal> record, Services services, std::optional<std::int64_t> projectId,
              ChatProposalModel* card)
      : record_(std::move(record)), services_(std::move(services)), projectId_(projectId), card_(card) {
    // Tasks made by an earlier run are left out here: with 0, 2 and 3 selected and 0 already in
    // createdIds, 2 and 3 are pending.
    for (int index : record_->selected) {
      if (!record_->createdIds.contains(index)) pending_.push_back(index);
    }
  }

  // Makes one task and calls itself from the continuation, so the next creation starts only after
  // this id is recorded. The run must be owned by a shared_ptr: the captured `self` is what keeps
  // it alive between steps.
  void next() {
    if (pending_.empty()) return finish();
    const int index = pending_.front();
    pending_.erase(pending_.begin());
    std::vector<std::int64_t> related;
    if (record_->linked) {
      // The task created just before this one in the assistant's order, by this run or an earlier one.
      const auto before = record_->createdIds.lower_bound(index);
      // lower_bound lands on the first made index that is not below this one, so the entry before
      // it is the nearest lower one. With 0 and 3 made, index 2 relates to task 0; index 0 has
      // none before it and gets no relation.
      if (before != record_->createdIds.begin()) related.push_back(std::prev(before)->second);
    }
    const CreateTodoParams params = record_->tasks[std::size_t(index)].toCreateParams(projectId_, related);
    auto self = shared_from_this();
    // The continuations hang on the task store, not on the card, because Qt drops a continuation
    // whose context object is destroyed.
    services_.todos->createTodo(params)
        .then(services_.todos,
              [self, index](const Todo& todo) {
                self->record_->createdIds[index] = todo.id;
                // Stored at once: should a later task fail, or the process end, this one is not made twice.
                self->services_.chats.setTasks(self->record_->messageId, self->record_->toJson());
                if (self->card_) self->card_->showTiles();
                self->next();
              })
        .onFailed(services_.todos, [self](const std::exception& error) {
          // The chain stops here with `created` still false, so a new run can pick up the tasks
          // that remain.
          qCDebug(lcAi).noquote() << "Creating a proposed task failed:" << error.what();
          if (self->card_) self->card_->runEnded(false);
        });
  }

 private:
  void finish() {
    record_->created = true;
    services_.chats.setTasks(record_->messageId, record_->toJson());
    if (card_) card_->runEnded(true);
  }

  std::shared_ptr<ChatProposal> record_;
  Services services_;
  std::optional<std::int64_t> projectId_;
  QPointer<ChatProposalModel> card_;
  std::vector<int> pending_;
};

ChatProposalModel::ChatProposalModel(ChatProposal proposal, Services services, QObject* parent)
    : QObject(parent), record_(std::make_shared<ChatProposal>(std::move(proposal))), services_(std::move(services)) {
  showTiles();
  followTasks();
}

void ChatProposalModel::followTasks() {
  if (services_.todos == nullptr) return;
  // Connected before the query below, so a deletion that happens while the answer is on its way is
  // still noticed.
  connect(services_.todos, &TodoRepository::changed, this, [this](const TodoRepositoryEvent& event) {
    if (event.as<TodoRepositoryRemoveEvent>() != nullptr) markGone({event.todo().id});
  });
  std::vector<std::int64_t> made;
  for (const auto& [index, id] : record_->createdIds) made.push_back(id);
  if (made.empty()) return;
  services_.todos->getTodosByIds(made)
      .then(this,
            [this, made](const std::vector<Todo>& present) {
              std::vector<std::int64_t> missing;
              for (const std::int64_t id : made) {
                // An id the store did not return counts as deleted: made 41 and 44, present 44,
                // missing 41.
                if (std::none_of(present.begin(), present.end(), [id](const Todo& todo) { return todo.id == id; }))
                  missing.push_back(id);
              }
              markGone(missing);
            })
      .onFailed(this, [](const std::exception& error) {
        qCDebug(lcAi).noquote() << "Reading a proposal's tasks failed:" << error.what();
      });
}

void ChatProposalModel::markGone(const std::vector<std::int64_t>& ids) {
  bool changedAny = false;
  for (const auto& [index, id] : record_->createdIds) {
    // insert tells whether the index is new, so a deletion learned twice redraws nothing.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) changedAny |= gone_.insert(index).second;
  }
  if (!changedAny) return;
  showTiles();
  emit changed();
}

int ChatProposalModel::pendingCount() const {
  return int(std::count_if(record_->selected.begin(), record_->selected.end(),
                           [this](int index) { return !record_->createdIds.contains(index); }));
}

ChatProposalModel::~ChatProposalModel() = default;

QList<int> ChatProposalModel::selection() const {
  QList<int> indexes;
  for (int index : record_->selected) indexes.append(index);
  return indexes;
}

void ChatProposalModel::setStatuses(std::vector<TodoStatusData> statuses) {
  tiles_.setStatuses(std::move(statuses));
  showTiles();
}

void ChatProposalModel::toggle(int index) {
  if (record_->created || index < 0 || index >= int(record_->tasks.size()) || record_->createdIds.contains(index))
    return;
  // erase returns 0 when the index was not selected, and only then is it added.
  if (!record_->selected.erase(index)) record_->selected.insert(index);
  emit changed();
  persist();
}

void ChatProposalModel::dismiss() {
  if (record_->created || record_->dismissed) return;
  record_->dismissed = true;
  emit changed();
  persist();
}

void ChatProposalModel::create() {
  // If every selected task was made by an earlier run, the new run has nothing pending and
  // finishes inside this call.
  if (creating_ || record_->created || record_->selected.empty() || services_.todos == nullptr) return;
  creating_ = true;
  emit changed();
  const std::optional<std::int64_t> projectId =
      services_.activeProjectId ? services_.activeProjectId() : std::optional<std::int64_t>();
  // The card keeps no pointer to the run; after this statement only its continuations own it.
  std::make_shared<CreationRun>(record_, services_, projectId, this)->next();
}

void ChatProposalModel::runEnded(bool ok) {
  // Cleared before the signals, so a handler of createFinished may start another run.
  creating_ = false;
  showTiles();
  emit changed();
  emit createFinished(ok);
}

void ChatProposalModel::persist() const { services_.chats.setTasks(record_->messageId, record_->toJson()); }

Todo ChatProposalModel::previewTodo(const TaskDraft& draft, std::int64_t id, const QDateTime& createdAt) {
  Todo todo;
  todo.id = id;
  todo.title = draft.title();
  todo.startedAt = draft.startedAt();
  todo.completedAt = draft.completedAt();
  todo.createdAt = createdAt;
  todo.priority = draft.priority();
  todo.isUrgent = draft.isUrgent();
  todo.statusId = draft.statusId();
  return todo;
}

void ChatProposalModel::showTiles() {
  std::vector<Todo> todos;
  todos.reserve(record_->tasks.size());
  for (int index = 0; index < int(record_->tasks.size()); ++index) {
    // A made task's tile is the task (it opens); a gone one opens nothing, like one not made.
    const auto created = record_->createdIds.find(index);
    const bool opens = created != record_->createdIds.end() && !gone_.contains(index);
    // Tasks without a live id get distinct negative ones: index 0 gives -1, index 2 gives -3.
    const std::int64_t id = opens ? created->second : -1 - index;
    todos.push_back(previewTodo(record_->tasks[std::size_t(index)], id, shownAt_));
  }
  tiles_.showTodos(std::move(todos));
}

}  // namespace vellora
