/*
 * Holds the values of the task form and works out, against the task as last stored, which of them
 * the user changed and which clash with a write made elsewhere. Comparisons are made between two
 * UpdateTodoParams: updateParams turns the form into one, storedParams the stored row, and
 * differingFields yields the flags. setData lays down the baseline, follow and followRelations
 * move it forward, and changedFields measures the form against it. The relations have a baseline
 * of their own, because they arrive apart from the row.
 */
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

// The early return on equal text ends the round trip when a bound control writes back the value it
// was just given.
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

// An empty QVariant stands for none and chosenStatusId reads it back with isNull, so id 0 remains
// distinct from no status. The explicit qint64 is needed because std::int64_t is `long` on some
// platforms, for which QVariant has no clear constructor.
void TodoEditorFields::setStatusId(std::optional<std::int64_t> id) {
  statusId_.setValue(id ? QVariant::fromValue<qint64>(*id) : QVariant());
}

// A lead of zero is a reminder at the start itself; only the empty QVariant means no reminder.
void TodoEditorFields::setLead(std::optional<std::chrono::seconds> lead) {
  notifyBefore_.setValue(lead ? QVariant::fromValue<qint64>(lead->count()) : QVariant());
}

void TodoEditorFields::setIsUrgent(bool urgent) {
  if (urgent == isUrgent_) return;
  isUrgent_ = urgent;
  emit isUrgentChanged();
}

// The list is kept as given: duplicates are not filtered here, and the same ids in another order
// count as a change.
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

// With stored {4, 7}, picked {7, 9} and `keepPicked`, the form shows {4, 7, 9} over a baseline of
// {4, 7}, so the relations count as changed. Without `keepPicked` form and baseline end up equal,
// and earlier picks are gone.
void TodoEditorFields::setStoredRelations(const std::vector<std::int64_t>& stored, bool keepPicked) {
  storedRelations_ = distinctIds(stored);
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
  // The baseline is replaced and the conflicts cleared before any setter runs, since each setter
  // may notify listeners that read `conflicts` while the form is only half filled.
  stored_ = todo;
  conflicts_ = {};
  setTitle(todo.title);
  setDescription(todo.description.value_or(QString()));
  startedAt_.setValue(todo.startedAt);
  completedAt_.setValue(todo.completedAt);
  setStatusId(todo.statusId);
  setPriority(todo.priority);
  setIsUrgent(todo.isUrgent);
  // A start at 13:00 with a reminder at 12:45 gives 900 seconds; a reminder after the start would
  // give a negative lead.
  setLead(todo.notificationAt ? std::optional(std::chrono::seconds(todo.notificationAt->secsTo(todo.startedAt)))
                              : std::nullopt);
  emit conflictsChanged();
}

// Needs a stored task: dereferencing an empty `stored_` is undefined, so callers check it first.
UpdateTodoParams TodoEditorFields::storedParams() const {
  UpdateTodoParams params = UpdateTodoParams::fromTodo(*stored_);
  params.relatedTodoIds = storedRelations_;
  return params;
}

TodoFields TodoEditorFields::differingFields(const UpdateTodoParams& a, const UpdateTodoParams& b) {
  const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
  // The cast drops fractions of a second, so leads of 900000 ms and 900500 ms both compare as 900.
  const auto seconds = [](const std::optional<std::chrono::milliseconds>& lead) {
    return lead ? std::optional(std::chrono::duration_cast<std::chrono::seconds>(*lead)) : std::nullopt;
  };
  TodoFields fields;
  fields.setFlag(TodoField::title, a.title != b.title);
  fields.setFlag(TodoField::description, text(a.description) != text(b.description));
  fields.setFlag(TodoField::startedAt, a.startedAt != b.startedAt);
  fields.setFlag(TodoField::completedAt, a.completedAt != b.completedAt);
  fields.setFlag(TodoField::reminder, seconds(a.notifyBefore) != seconds(b.notifyBefore));
  fields.setFlag(TodoField::priority, a.priority != b.priority);
  fields.setFlag(TodoField::isUrgent, a.isUrgent != b.isUrgent);
  fields.setFlag(TodoField::status, a.statusId != b.statusId);
  // Vectors compare in order, so {1, 2} and {2, 1} are different relations.
  fields.setFlag(TodoField::relations, a.relatedTodoIds != b.relatedTodoIds);
  return fields;
}

TodoFields TodoEditorFields::changedFields() const {
  if (!stored_) return TodoFields::fromInt(~0u);
  return differingFields(updateParams(stored_->id), storedParams());
}

// A three-way merge. With the title stored as A, typed as B and newly stored as C, the form keeps
// B and the title is in conflict. If the new title is B too, there is no conflict; if the user had
// left A, the form takes C.
void TodoEditorFields::follow(const Todo& newer) {
  if (!stored_ || newer.id != stored_->id) return;
  // Both snapshots must be taken before `stored_` is replaced, or the other write could no longer
  // be told from the user's edits.
  const UpdateTodoParams before = storedParams();
  const UpdateTodoParams form = updateParams(newer.id);
  stored_ = newer;
  const UpdateTodoParams after = storedParams();
  const TodoFields elsewhere = differingFields(after, before);
  const TodoFields here = differingFields(form, before);
  // Flags from earlier writes stay set; `conflicts` hides those whose value equals the stored one
  // again. The relations never appear here, because `before` and `after` carry the same
  // `storedRelations_`.
  conflicts_ |= elsewhere & here & differingFields(form, after);
  take(after, elsewhere & ~here);
  emit conflictsChanged();
}

void TodoEditorFields::followRelations(const std::vector<std::int64_t>& stored) {
  std::vector<std::int64_t> newer = distinctIds(stored);
  if (!stored_ || newer == storedRelations_) return;
  // Has to be decided against the old baseline, before the next line moves it.
  const bool untouched = relatedIds_ == storedRelations_;
  storedRelations_ = newer;
  // From a baseline of {1, 2}, a form still at {1, 2} takes the new list. A form at {1, 2, 5} is
  // kept, and is in conflict unless the new list is {1, 2, 5} as well.
  if (untouched)
    setRelatedIds(std::move(newer));
  else if (relatedIds_ != storedRelations_)
    conflicts_ |= TodoField::relations;
  emit conflictsChanged();
}

// Goes through the setters and shared values so that the controls are notified. A relations flag
// is ignored here; followRelations handles those.
void TodoEditorFields::take(const UpdateTodoParams& params, TodoFields fields) {
  if (fields & TodoField::title) setTitle(params.title);
  if (fields & TodoField::description) setDescription(params.description.value_or(QString()));
  if (fields & TodoField::startedAt) startedAt_.setValue(params.startedAt);
  if (fields & TodoField::completedAt) completedAt_.setValue(params.completedAt);
  if (fields & TodoField::reminder) {
    setLead(params.notifyBefore ? std::optional(std::chrono::duration_cast<std::chrono::seconds>(*params.notifyBefore))
                                : std::nullopt);
  }
  if (fields & TodoField::priority) setPriority(params.priority);
  if (fields & TodoField::isUrgent) setIsUrgent(params.isUrgent);
  if (fields & TodoField::status) setStatusId(params.statusId);
}

// An end equal to the start is accepted.
bool TodoEditorFields::endBeforeStart() const {
  return completedAt_.value().toDateTime() < startedAt_.value().toDateTime();
}

std::optional<std::chrono::milliseconds> TodoEditorFields::lead() const {
  if (notifyBefore_.value().isNull()) return std::nullopt;
  return std::chrono::seconds(notifyBefore_.value().toLongLong());
}

// The number comes from a control as a plain QVariant, so membership is checked before the cast to
// the enum.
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

// Built from createParams so that creating, updating and comparing read the form by the same
// rules, such as an empty description becoming none.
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
