#pragma once

#include <QObject>
#include <cstdint>
#include <memory>

#include "features/todo/data/CreateTodoParams.h"
#include "features/todo/data/UpdateTodoParams.h"

namespace vellora {

class ActiveProjectNotifier;
class ProviderScope;
class TodoCreateNotifier;
class TodoEditorFields;
class TodoEditorLoader;
class TodoUpdateNotifier;

// The write of the task editor's form through the shared create or update notifier: a new task joins the active
// project, an existing one keeps its own and is written only in the fields the user changed. A save asked for while the
// relations are still being read waits for them, so it never drops relations the user has not seen; after a failed read
// it reads them again first, and fails rather than write without them. The notifier writes the store's own words to the
// debug log.
class TodoEditorSave : public QObject {
  Q_OBJECT

 public:
  // Writes `fields` once `loader` has their relations; both outlive it.
  TodoEditorSave(const TodoEditorFields& fields, TodoEditorLoader& loader, QObject* parent = nullptr);
  ~TodoEditorSave() override;

  // Reads the write notifiers and the active project from `scope`.
  void bind(ProviderScope& scope);
  // There is something to write through: `bind` has run.
  [[nodiscard]] bool bound() const { return create_ != nullptr; }

  // Writes the form as task `todoId` (0: a new one) once the relations are in; `written` or `failed` follows.
  void request(std::int64_t todoId);
  // A save still waiting for the relations is no longer wanted (the task was deleted): it never writes.
  void cancel() { waiting_ = false; }

  // What a save would write now.
  [[nodiscard]] CreateTodoParams createParams() const;
  [[nodiscard]] UpdateTodoParams updateParams(std::int64_t todoId) const;

 signals:
  void written();
  // `diskFull`: the write found no room on the disk, which the user can mend.
  void failed(bool diskFull);

 private:
  void relationsSettled();
  void write();

  const TodoEditorFields& fields_;
  TodoEditorLoader& loader_;
  std::int64_t todoId_ = 0;
  // A save waits for a read of the relations to end.
  bool waiting_ = false;
  std::shared_ptr<TodoCreateNotifier> create_;
  std::shared_ptr<TodoUpdateNotifier> update_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
};

}  // namespace vellora
