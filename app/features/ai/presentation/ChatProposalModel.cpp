#include "features/ai/presentation/ChatProposalModel.h"

#include <QPointer>

#include "features/ai/AiLogging.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

// One creation run: it holds the record and the stores, so it finishes whether or not the card is still there.
class ChatProposalModel::CreationRun : public std::enable_shared_from_this<CreationRun> {
 public:
  CreationRun(std::shared_ptr<ChatProposal> record, Services services, std::optional<std::int64_t> projectId,
              ChatProposalModel* card)
      : record_(std::move(record)), services_(std::move(services)), projectId_(projectId), card_(card) {
    for (int index : record_->selected) {
      if (!record_->createdIds.contains(index)) pending_.push_back(index);
    }
  }

  void next() {
    if (pending_.empty()) return finish();
    const int index = pending_.front();
    pending_.erase(pending_.begin());
    std::vector<std::int64_t> related;
    if (record_->linked) {
      // The task created just before this one in the assistant's order, by this run or an earlier one.
      const auto before = record_->createdIds.lower_bound(index);
      if (before != record_->createdIds.begin()) related.push_back(std::prev(before)->second);
    }
    const CreateTodoParams params = record_->tasks[std::size_t(index)].toCreateParams(projectId_, related);
    auto self = shared_from_this();
    services_.todos->createTodo(params)
        .then(services_.todos,
              [self, index](const Todo& todo) {
                self->record_->createdIds[index] = todo.id;
                if (self->card_) self->card_->showTiles();
                self->next();
              })
        .onFailed(services_.todos, [self](const std::exception& error) {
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
  if (record_->created || index < 0 || index >= int(record_->tasks.size())) return;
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
  if (creating_ || record_->created || record_->selected.empty() || services_.todos == nullptr) return;
  creating_ = true;
  emit changed();
  const std::optional<std::int64_t> projectId =
      services_.activeProjectId ? services_.activeProjectId() : std::optional<std::int64_t>();
  std::make_shared<CreationRun>(record_, services_, projectId, this)->next();
}

void ChatProposalModel::runEnded(bool ok) {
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
    const auto created = record_->createdIds.find(index);
    const std::int64_t id = created != record_->createdIds.end() ? created->second : -1 - index;
    todos.push_back(previewTodo(record_->tasks[std::size_t(index)], id, shownAt_));
  }
  tiles_.showTodos(std::move(todos));
}

}  // namespace vellora
