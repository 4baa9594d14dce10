#include "features/todo/presentation/TodoEditorSave.h"

#include <utility>

#include "core/database/DatabaseError.h"
#include "core/di/ProviderScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoEditorFields.h"
#include "features/todo/presentation/TodoEditorLoader.h"

namespace vellora {

TodoEditorSave::TodoEditorSave(const TodoEditorFields& fields, TodoEditorLoader& loader, QObject* parent)
    : QObject(parent), fields_(fields), loader_(loader) {
  connect(&loader_, &TodoEditorLoader::relationsSettled, this, &TodoEditorSave::relationsSettled);
}

TodoEditorSave::~TodoEditorSave() = default;

void TodoEditorSave::bind(ProviderScope& scope) {
  create_ = scope.readShared(todoCreateNotifier);
  update_ = scope.readShared(todoUpdateNotifier);
  activeProject_ = scope.readShared(activeProjectProvider);
}

void TodoEditorSave::request(std::int64_t todoId) {
  todoId_ = todoId;
  if (loader_.relationsUnread()) {
    waiting_ = true;
    loader_.rereadRelations();
  } else if (loader_.relationsLoading()) {
    waiting_ = true;
  } else {
    write();
  }
}

void TodoEditorSave::relationsSettled() {
  if (!std::exchange(waiting_, false)) return;
  // A write now would replace the stored relations with the few the user picked: the save fails instead.
  if (loader_.relationsUnread())
    emit failed(false);
  else
    write();
}

CreateTodoParams TodoEditorSave::createParams() const {
  return fields_.createParams(activeProject_ ? activeProject_->activeId() : std::nullopt);
}

UpdateTodoParams TodoEditorSave::updateParams(std::int64_t todoId) const { return fields_.updateParams(todoId); }

void TodoEditorSave::write() {
  // Only what the user changed: a field an agent changed meanwhile keeps the agent's value.
  QFuture<void> done = todoId_ == 0 ? create_->createTodo(createParams())
                                    : update_->updateTodoFields(updateParams(todoId_), fields_.changedFields());
  done.then(this, [this] { emit written(); })
      // The notifier has written the repository's words to the debug log.
      .onFailed(this, [this](const std::exception& error) { emit failed(isDiskFull(error)); });
}

}  // namespace vellora
