/*
 * Carries a task edit from the stored row to the columns written back. A stored task becomes
 * parameters, chosen fields are laid over a copy, and the result becomes a row for the update. In
 * between, the reminder is held as a lead before the start rather than as a time, so changing only
 * the start moves the reminder with it.
 */
#include "features/todo/data/UpdateTodoParams.h"

namespace vellora {

// Related ids are not filled in, since the row does not hold them: an empty list here does not
// mean the task has no relations, and a caller must not write it as such.
UpdateTodoParams UpdateTodoParams::fromTodo(const Todo& todo) {
  UpdateTodoParams params;
  params.id = todo.id;
  params.title = todo.title;
  params.description = todo.description;
  params.startedAt = todo.startedAt;
  params.completedAt = todo.completedAt;
  if (todo.notificationAt) {
    // A start at 10:00 with a reminder at 09:45 gives a lead of 900000 ms.
    params.notifyBefore = std::chrono::milliseconds(todo.notificationAt->msecsTo(todo.startedAt));
  }
  params.priority = todo.priority;
  params.isUrgent = todo.isUrgent;
  params.statusId = todo.statusId;
  return params;
}

// An unset change keeps the current value, so this cannot clear a description, reminder or status.
// The related ids are replaced in every case, even by an empty list.
UpdateTodoParams UpdateTodoParams::copyWith(const Changes& changes, std::vector<std::int64_t> relatedTodoIds) const {
  UpdateTodoParams copy = *this;
  if (changes.title) copy.title = *changes.title;
  if (changes.description) copy.description = changes.description;
  if (changes.startedAt) copy.startedAt = *changes.startedAt;
  if (changes.completedAt) copy.completedAt = *changes.completedAt;
  if (changes.notifyBefore) copy.notifyBefore = changes.notifyBefore;
  if (changes.priority) copy.priority = *changes.priority;
  if (changes.isUrgent) copy.isUrgent = *changes.isUrgent;
  if (changes.statusId) copy.statusId = changes.statusId;
  copy.relatedTodoIds = std::move(relatedTodoIds);
  return copy;
}

// The flags decide, not the values: a flagged field is copied even when empty, which is how a
// reminder or status gets cleared. The id stays this object's own.
UpdateTodoParams UpdateTodoParams::withFieldsOf(const UpdateTodoParams& other, TodoFields fields) const {
  UpdateTodoParams copy = *this;
  if (fields & TodoField::title) copy.title = other.title;
  if (fields & TodoField::description) copy.description = other.description;
  if (fields & TodoField::startedAt) copy.startedAt = other.startedAt;
  if (fields & TodoField::completedAt) copy.completedAt = other.completedAt;
  if (fields & TodoField::reminder) copy.notifyBefore = other.notifyBefore;
  if (fields & TodoField::priority) copy.priority = other.priority;
  if (fields & TodoField::isUrgent) copy.isUrgent = other.isUrgent;
  if (fields & TodoField::status) copy.statusId = other.statusId;
  if (fields & TodoField::relations) copy.relatedTodoIds = other.relatedTodoIds;
  return copy;
}

// Relations are not part of the row; the repository writes them separately.
TodosCompanion UpdateTodoParams::toCompanion() const {
  TodosCompanion row;
  row.id = id;
  row.title = title;
  row.description = description;
  row.startedAt = startedAt;
  row.completedAt = completedAt;
  row.priority = priority;
  row.isUrgent = isUrgent;
  row.statusId = statusId;
  // Written in every case: an editor that sets "no reminder" must clear the stored one.
  row.notificationAt =
      notifyBefore ? std::optional<QDateTime>(startedAt.addDuration(-*notifyBefore)) : std::optional<QDateTime>();
  return row;
}

}  // namespace vellora
