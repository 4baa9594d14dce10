#include "features/todo/presentation/TodoEditorLoader.h"

#include <functional>

#include "core/di/ProviderScope.h"
#include "features/todo/TodoLogging.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/presentation/TodoEditorFields.h"

namespace vellora {

namespace {

// Runs `ask` on the next turn of the event loop once `notifier` has no load running. The task-by-id and
// related-task states are shared by every open editor; an editor whose answer was dropped for another editor's
// newer request asks again only after that one is in, so two editors loading at once never keep dropping each
// other's answers.
template <class Notifier>
void whenSettled(Notifier& notifier, QObject* context, std::function<void()> ask) {
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection =
      QObject::connect(&notifier, &StateNotifier::stateChanged, context, [&notifier, context, connection, ask] {
        if (notifier.isLoading()) return;
        QObject::disconnect(*connection);
        QMetaObject::invokeMethod(context, ask, Qt::QueuedConnection);
      });
}

}  // namespace

TodoEditorLoader::TodoEditorLoader(TodoEditorFields& fields, QObject* parent) : QObject(parent), fields_(fields) {}

TodoEditorLoader::~TodoEditorLoader() = default;

void TodoEditorLoader::start(ProviderScope& scope, std::int64_t todoId) {
  todoId_ = todoId;
  byId_ = scope.readShared(todoByIdNotifier);
  related_ = scope.readShared(relatedTodoNotifierProvider);
  taskPending_ = true;
  setRelationsLoading(true);
  // After the first frame, and only while the editor is still shown; the task and its relations side by side.
  QMetaObject::invokeMethod(this, &TodoEditorLoader::fetchTask, Qt::QueuedConnection);
  QMetaObject::invokeMethod(this, &TodoEditorLoader::fetchRelations, Qt::QueuedConnection);
}

void TodoEditorLoader::dropTask() { taskPending_ = false; }

void TodoEditorLoader::rereadRelations() {
  setRelationsLoading(true);
  fetchRelations();
}

void TodoEditorLoader::fetchTask() {
  byId_->fetch(todoId_).then(this, [this] {
    if (!taskPending_) return;
    if (byId_->isLoading()) {
      whenSettled(*byId_, this, [this] { fetchTask(); });
      return;
    }
    const auto* loaded = std::get_if<TodoByIdLoadedState>(&byId_->state());
    if (!loaded) {
      taskPending_ = false;
      emit taskFailed();
      return;
    }
    if (loaded->todo.id != todoId_) {
      fetchTask();
      return;
    }
    taskPending_ = false;
    fields_.setData(loaded->todo);
    emit taskLoaded();
  });
}

void TodoEditorLoader::fetchRelations() {
  related_->getRelatedTodos(todoId_).then(this, [this] {
    if (!relationsLoading_) return;
    if (related_->isLoading()) {
      whenSettled(*related_, this, [this] { fetchRelations(); });
      return;
    }
    if (const auto* relations = std::get_if<RelatedTodoLoaded>(&related_->state())) {
      if (relations->todoId != todoId_) {
        fetchRelations();
        return;
      }
      // After a failed read the user may already have picked tasks: they join the stored ones.
      fields_.setStoredRelations(relations->todoIds(), relationsUnread_);
      relationsUnread_ = false;
    } else {
      // The form stays usable without them; a save reads them again before it writes.
      qCDebug(lcTodo).noquote() << "The related tasks of task" << todoId_ << "could not be loaded";
      relationsUnread_ = true;
    }
    setRelationsLoading(false);
    emit relationsSettled();
  });
}

void TodoEditorLoader::setRelationsLoading(bool loading) {
  if (loading == relationsLoading_) return;
  relationsLoading_ = loading;
  emit relationsLoadingChanged();
}

}  // namespace vellora
