#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/database/TodoPriority.h"
#include "core/database/rows/Todo.h"
#include "core/ui/ObservableValue.h"
#include "features/todo/data/CreateTodoParams.h"
#include "features/todo/data/UpdateTodoParams.h"

namespace vellora {

// The values of the task editor's form as its fields hold them, and the task they stand for: what a stored task
// fills in and what a save writes. The shared values hold what the kit controls take: the times as QDateTime,
// the priority as a TodoPriorityLevel number, the status id and the reminder's lead in whole seconds, null for
// none. Setting an equal value notifies nobody.
//
// For a stored task the form also keeps the task as it was last stored, so that a save writes only the fields the
// user changed (changedFields) and a change made elsewhere meanwhile shows in the fields the user left alone
// (follow).
class TodoEditorFields : public QObject {
  Q_OBJECT

 public:
  // A form for a low-priority task without title, status or reminder.
  explicit TodoEditorFields(QObject* parent = nullptr);
  ~TodoEditorFields() override;

  [[nodiscard]] const QString& title() const { return title_; }
  void setTitle(const QString& title);
  [[nodiscard]] const QString& description() const { return description_; }
  void setDescription(const QString& description);
  [[nodiscard]] ObservableValue* startedAt() { return &startedAt_; }
  [[nodiscard]] const ObservableValue& startedAt() const { return startedAt_; }
  [[nodiscard]] ObservableValue* completedAt() { return &completedAt_; }
  [[nodiscard]] const ObservableValue& completedAt() const { return completedAt_; }
  [[nodiscard]] ObservableValue* priority() { return &priority_; }
  void setPriority(TodoPriority priority);
  [[nodiscard]] ObservableValue* statusId() { return &statusId_; }
  void setStatusId(std::optional<std::int64_t> id);
  [[nodiscard]] ObservableValue* notifyBefore() { return &notifyBefore_; }
  void setLead(std::optional<std::chrono::seconds> lead);
  [[nodiscard]] bool isUrgent() const { return isUrgent_; }
  void setIsUrgent(bool urgent);
  // The related tasks' ids, in order, each once.
  [[nodiscard]] const std::vector<std::int64_t>& relatedIds() const { return relatedIds_; }
  void setRelatedIds(std::vector<std::int64_t> ids);
  // Drops the first occurrence of `id` from the related tasks; false (and no signal) when it is not among them.
  bool removeRelatedTodo(std::int64_t id);
  // The relations as the store holds them, each once; with `keepPicked` the tasks picked meanwhile follow them.
  // Announced even when nothing changed. Only the picked ones count as changed by the user.
  void setStoredRelations(const std::vector<std::int64_t>& stored, bool keepPicked);

  // The start, and the end an hour later.
  void resetTimes(const QDateTime& start);
  // Fills the form from a stored task: its lead is its start minus its reminder time, to the second. The task is
  // what the user's changes are counted from.
  void setData(const Todo& todo);
  [[nodiscard]] bool endBeforeStart() const;

  // The fields whose value in the form differs from the stored task's (every field before a task was stored):
  // what a save writes. An empty description and none are the same, leads are compared to the second.
  [[nodiscard]] TodoFields changedFields() const;
  // Takes `newer`, the same task as stored after someone else's write: each field that write changed takes the
  // new value unless the user has changed it; where both changed it (to different values), the field is in
  // conflict until the user's value is saved or matches the stored one again. Relations are not part of the row.
  void follow(const Todo& newer);
  // The same for the relations as the store now holds them (each once, in their order).
  void followRelations(const std::vector<std::int64_t>& stored);
  // The fields changed both here and elsewhere, as `follow` found them, that the user's save would replace.
  [[nodiscard]] TodoFields conflicts() const { return conflicts_ & changedFields(); }
  // Which fields differ between two versions of a task, compared as the form compares them.
  [[nodiscard]] static TodoFields differingFields(const UpdateTodoParams& a, const UpdateTodoParams& b);

  // What a save writes: an empty description is none, a priority the dropdown does not know is low.
  [[nodiscard]] CreateTodoParams createParams(std::optional<std::int64_t> projectId) const;
  // The same values for the stored task `id`, which keeps its project.
  [[nodiscard]] UpdateTodoParams updateParams(std::int64_t id) const;

 signals:
  void titleChanged();
  void descriptionChanged();
  void isUrgentChanged();
  void relatedIdsChanged();
  // `conflicts` may have changed.
  void conflictsChanged();

 private:
  // The stored task as the form would save it untouched.
  [[nodiscard]] UpdateTodoParams storedParams() const;
  // Sets the form's `fields` to their values in `params`.
  void take(const UpdateTodoParams& params, TodoFields fields);

  [[nodiscard]] std::optional<std::chrono::milliseconds> lead() const;
  [[nodiscard]] TodoPriority chosenPriority() const;
  [[nodiscard]] std::optional<std::int64_t> chosenStatusId() const;

  QString title_;
  QString description_;
  ObservableValue startedAt_;
  ObservableValue completedAt_;
  ObservableValue priority_;
  ObservableValue statusId_;
  ObservableValue notifyBefore_;
  bool isUrgent_ = false;
  std::vector<std::int64_t> relatedIds_;
  std::optional<Todo> stored_;
  std::vector<std::int64_t> storedRelations_;
  TodoFields conflicts_;
};

}  // namespace vellora
