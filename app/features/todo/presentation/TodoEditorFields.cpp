#include "features/todo/presentation/TodoEditorFields.h"

#include <algorithm>

#include "core/database/rows/Todo.h"
#include "features/todo/presentation/TodoIdList.h"
#include "features/todo/presentation/TodoPriorityLevel.h"

namespace vellora {

namespace {

constexpr qint64 kTaskSeconds = 3600;

// The priority as the dropdown holds it: a plain number, as QML hands its enums over.
QVariant level(TodoPriority priority) { return int(TodoPriorityLevel::fromTodoPriority(priority)); }

}  // namespace

TodoEditorFields::TodoEditorFields(QObject* parent) : QObject(parent), priority_(level(TodoPriority::low)) {}

TodoEditorFields::~TodoEditorFields() = default;

void TodoEditorFields::setTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  emit titleChanged();
}

void TodoEditorFields::setDescription(const QString& description) {
  if (description == description_) return;
  description_ = description;
  emit descriptionChanged();
}

void TodoEditorFields::setPriority(TodoPriority priority) { priority_.setValue(level(priority)); }

void TodoEditorFields::setStatusId(std::optional<std::int64_t> id) {
  statusId_.setValue(id ? QVariant::fromValue<qint64>(*id) : QVariant());
}

void TodoEditorFields::setLead(std::optional<std::chrono::seconds> lead) {
  notifyBefore_.setValue(lead ? QVariant::fromValue<qint64>(lead->count()) : QVariant());
}

void TodoEditorFields::setIsUrgent(bool urgent) {
  if (urgent == isUrgent_) return;
  isUrgent_ = urgent;
  emit isUrgentChanged();
}

void TodoEditorFields::setRelatedIds(std::vector<std::int64_t> ids) {
  if (ids == relatedIds_) return;
  relatedIds_ = std::move(ids);
  emit relatedIdsChanged();
}

bool TodoEditorFields::removeRelatedTodo(std::int64_t id) {
  const auto found = std::find(relatedIds_.begin(), relatedIds_.end(), id);
  if (found == relatedIds_.end()) return false;
  relatedIds_.erase(found);
  emit relatedIdsChanged();
  return true;
}

void TodoEditorFields::setStoredRelations(const std::vector<std::int64_t>& stored, bool keepPicked) {
  std::vector<std::int64_t> ids = stored;
  if (keepPicked) ids.insert(ids.end(), relatedIds_.begin(), relatedIds_.end());
  relatedIds_ = distinctIds(ids);
  emit relatedIdsChanged();
}

void TodoEditorFields::resetTimes(const QDateTime& start) {
  startedAt_.setValue(start);
  completedAt_.setValue(start.addSecs(kTaskSeconds));
}

void TodoEditorFields::setData(const Todo& todo) {
  setTitle(todo.title);
  setDescription(todo.description.value_or(QString()));
  startedAt_.setValue(todo.startedAt);
  completedAt_.setValue(todo.completedAt);
  setStatusId(todo.statusId);
  setPriority(todo.priority);
  setIsUrgent(todo.isUrgent);
  setLead(todo.notificationAt ? std::optional(std::chrono::seconds(todo.notificationAt->secsTo(todo.startedAt)))
                              : std::nullopt);
}

bool TodoEditorFields::endBeforeStart() const {
  return completedAt_.value().toDateTime() < startedAt_.value().toDateTime();
}

std::optional<std::chrono::milliseconds> TodoEditorFields::lead() const {
  if (notifyBefore_.value().isNull()) return std::nullopt;
  return std::chrono::seconds(notifyBefore_.value().toLongLong());
}

TodoPriority TodoEditorFields::chosenPriority() const {
  const int chosen = priority_.value().toInt();
  return TodoPriorityLevel::isMember(chosen) ? TodoPriorityLevel::toTodoPriority(TodoPriorityLevel::Value(chosen))
                                             : TodoPriority::low;
}

std::optional<std::int64_t> TodoEditorFields::chosenStatusId() const {
  if (statusId_.value().isNull()) return std::nullopt;
  return statusId_.value().toLongLong();
}

CreateTodoParams TodoEditorFields::createParams(std::optional<std::int64_t> projectId) const {
  return {.title = title_,
          .description = description_.isEmpty() ? std::nullopt : std::optional<QString>(description_),
          .startedAt = startedAt_.value().toDateTime(),
          .completedAt = completedAt_.value().toDateTime(),
          .notifyBefore = lead(),
          .priority = chosenPriority(),
          .isUrgent = isUrgent_,
          .statusId = chosenStatusId(),
          .projectId = projectId,
          .relatedTodoIds = relatedIds_};
}

UpdateTodoParams TodoEditorFields::updateParams(std::int64_t id) const {
  const CreateTodoParams form = createParams(std::nullopt);
  return {.id = id,
          .title = form.title,
          .description = form.description,
          .startedAt = form.startedAt,
          .completedAt = form.completedAt,
          .notifyBefore = form.notifyBefore,
          .priority = form.priority,
          .isUrgent = form.isUrgent,
          .statusId = form.statusId,
          .relatedTodoIds = form.relatedTodoIds};
}

}  // namespace vellora
