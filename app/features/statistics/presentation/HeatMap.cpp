/*
 * Caches a task list's day counts by year: countOn goes through countsOf, which fills years_ on
 * demand, and any change of the list empties it.
 */
#include "features/statistics/presentation/HeatMap.h"

#include "features/todo/notifiers/TodoListNotifier.h"

namespace vellora {

void HeatMap::setList(const TodoListNotifier* list) {
  if (list_) disconnect(list_, nullptr, this, nullptr);
  list_ = list;
  if (list_) connect(list_, &StateNotifier::stateChanged, this, &HeatMap::listChanged);
  listChanged();
}

void HeatMap::listChanged() {
  years_.clear();
  emit changed();
}

int HeatMap::countOn(const QDate& day) { return day.isValid() ? countsOf(day.year()).on(day) : 0; }

// The returned reference points into years_ and holds until listChanged clears the map; counting
// further years does not move existing entries.
const HeatMapCounts& HeatMap::countsOf(int year) {
  if (const auto found = years_.find(year); found != years_.end()) return found->second;
  ++yearsCounted_;
  // An empty list when the list is not loaded: every day counts 0.
  const std::vector<Todo> todos = list_ ? list_->getTodosForYear(year) : std::vector<Todo>{};
  return years_.emplace(year, HeatMapCounts::count(year, todos)).first->second;
}

}  // namespace vellora
