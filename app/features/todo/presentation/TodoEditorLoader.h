#pragma once

#include <QObject>
#include <cstdint>
#include <memory>

namespace vellora {

class GetRelatedTodoNotifier;
class ProviderScope;
class TodoByIdNotifier;
class TodoEditorFields;

// Reads an existing task into the editor's form, and its relations beside it, from the task-by-id and
// related-task states that every open editor shares. An answer counts only when it is the shared notifier's
// newest and is about this form's task; otherwise the loader asks again. A failed read of the relations leaves
// the form usable: the relations are then "unread" until a later read (a save asks for one) brings them, and the
// tasks the user picked meanwhile join the stored ones.
class TodoEditorLoader : public QObject {
  Q_OBJECT

 public:
  // Fills `fields`, which outlive it.
  explicit TodoEditorLoader(TodoEditorFields& fields, QObject* parent = nullptr);
  ~TodoEditorLoader() override;

  // Reads task `todoId` and its relations on the next turn of the event loop, from `scope`'s shared states.
  void start(ProviderScope& scope, std::int64_t todoId);
  // The task is no longer wanted (it was deleted): an answer still on its way is dropped. The relations go on.
  void dropTask();
  // Reads the relations again, as after a failed read.
  void rereadRelations();

  // The relations are still being read.
  [[nodiscard]] bool relationsLoading() const { return relationsLoading_; }
  // The last read of the relations failed: the form shows only what the user picked since.
  [[nodiscard]] bool relationsUnread() const { return relationsUnread_; }

 signals:
  // The task has filled the form.
  void taskLoaded();
  // The task could not be read (or no longer exists).
  void taskFailed();
  void relationsLoadingChanged();
  // A read of the relations has ended, read (they are in the form) or not (`relationsUnread`).
  void relationsSettled();

 private:
  void fetchTask();
  void fetchRelations();
  void setRelationsLoading(bool loading);

  TodoEditorFields& fields_;
  std::int64_t todoId_ = 0;
  std::shared_ptr<TodoByIdNotifier> byId_;
  std::shared_ptr<GetRelatedTodoNotifier> related_;
  bool taskPending_ = false;
  bool relationsLoading_ = false;
  bool relationsUnread_ = false;
};

}  // namespace vellora
