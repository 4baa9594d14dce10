/*
 * Holds a working set of filters that chip taps edit in place. Each edit ends in the one `changed`
 * signal, which `result` notifies through, so whatever is bound to it reads the whole value again.
 */
#include "features/todo/presentation/TodoFilterModel.h"

namespace vellora {

namespace {

template <class T>
void toggle(std::set<T>& values, const T& value) {
  // `erase` returns how many it removed: 0 means the value was absent and is now added.
  if (!values.erase(value)) values.insert(value);
}

}  // namespace

TodoFilterModel::TodoFilterModel(QObject* parent) : ScopedModel(parent) {}

void TodoFilterModel::bind(ProviderScope& scope) { statuses_.bind(scope); }

void TodoFilterModel::setResult(const TodoFilterResult& result) {
  if (result == result_) return;
  result_ = result;
  emit changed();
}

void TodoFilterModel::togglePriority(TodoPriorityLevel::Value priority) {
  // A number outside the enum is dropped before the conversion, and nothing is signalled.
  if (!TodoPriorityLevel::isMember(priority)) return;
  toggle(result_.priorities, TodoPriorityLevel::toTodoPriority(priority));
  emit changed();
}

void TodoFilterModel::toggleStatus(qint64 id) {
  toggle(result_.statusIds, std::int64_t(id));
  emit changed();
}

void TodoFilterModel::toggleUrgent() {
  result_.isUrgent = !result_.isUrgent;
  emit changed();
}

void TodoFilterModel::reset() {
  result_ = {};
  emit changed();
}

}  // namespace vellora
