#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/database/TodoPriority.h"
#include "core/ui/ObservableValue.h"
#include "features/todo/data/CreateTodoParams.h"
#include "features/todo/data/UpdateTodoParams.h"

namespace vellora {

struct Todo;

// The values of the task editor's form as its fields hold them, and the task they stand for: what a stored task
// fills in and what a save writes. The shared values hold what the kit controls take: the times as QDateTime,
// the priority as a TodoPriorityLevel number, the status id and the reminder's lead in whole seconds, null for
// none. Setting an equal value notifies nobody.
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
  // Announced even when nothing changed.
  void setStoredRelations(const std::vector<std::int64_t>& stored, bool keepPicked);

  // The start, and the end an hour later.
  void resetTimes(const QDateTime& start);
  // Fills the form from a stored task: its lead is its start minus its reminder time, to the second.
  void setData(const Todo& todo);
  [[nodiscard]] bool endBeforeStart() const;

  // What a save writes: an empty description is none, a priority the dropdown does not know is low.
  [[nodiscard]] CreateTodoParams createParams(std::optional<std::int64_t> projectId) const;
  // The same values for the stored task `id`, which keeps its project.
  [[nodiscard]] UpdateTodoParams updateParams(std::int64_t id) const;

 signals:
  void titleChanged();
  void descriptionChanged();
  void isUrgentChanged();
  void relatedIdsChanged();

 private:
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
};

}  // namespace vellora
