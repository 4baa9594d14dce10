/*
 * Runs the task writes and reports them as states. Each write method passes the repository's
 * future to StateHolder's perform, along with the loading, success and error states and the words
 * for the log.
 */
#include "features/todo/notifiers/TodoWriteNotifiers.h"

#include "features/todo/TodoLogging.h"
#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoCreateNotifier::TodoCreateNotifier(TodoRepository& todos, QObject* parent) : StateHolder(parent), todos_(todos) {}

QFuture<void> TodoCreateNotifier::createTodo(const CreateTodoParams& params) {
  // The repository call is an argument, so it is made before perform is entered and can set the
  // loading state.
  return perform(TodoCreateLoadingState{}, todos_.createTodo(params), TodoCreateSuccessState{}, TodoCreateErrorState{},
                 lcTodo(), "Creating the task failed:");
}

TodoUpdateNotifier::TodoUpdateNotifier(TodoRepository& todos, QObject* parent) : StateHolder(parent), todos_(todos) {}

QFuture<void> TodoUpdateNotifier::updateTodo(const UpdateTodoParams& params) {
  return perform(TodoUpdateLoadingState{}, todos_.updateTodoById(params), TodoUpdateSuccessState{},
                 TodoUpdateErrorState{}, lcTodo(), "Updating the task failed:");
}

// It shares its states with updateTodo, so a watcher cannot tell a partial write from a whole one.
QFuture<void> TodoUpdateNotifier::updateTodoFields(const UpdateTodoParams& params, TodoFields fields) {
  return perform(TodoUpdateLoadingState{}, todos_.updateTodoFields(params, fields), TodoUpdateSuccessState{},
                 TodoUpdateErrorState{}, lcTodo(), "Updating the task failed:");
}

TodoDeleteNotifier::TodoDeleteNotifier(TodoRepository& todos, QObject* parent) : StateHolder(parent), todos_(todos) {}

// The states carry no id; a caller that must know its own deletion ended uses the returned future,
// as DeleteTodoModel::confirm does.
QFuture<void> TodoDeleteNotifier::deleteTodo(std::int64_t id) {
  return perform(TodoDeleteLoadingState{}, todos_.deleteTodoById(id), TodoDeleteSuccessState{}, TodoDeleteErrorState{},
                 lcTodo(), "Deleting the task failed:");
}

}  // namespace vellora
