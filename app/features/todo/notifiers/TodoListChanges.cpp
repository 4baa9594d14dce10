/*
 * Reduces a run of change events to one net outcome per task, then edits lists with it. The
 * factory follows each named task through the events and records replacements, removals and
 * arrivals, keeping copies of the new rows. applyTo relies on the positions in listedAt_, so it
 * needs the same list the changes were worked out for, still unedited. updateListed looks tasks up
 * by id instead and therefore also suits a part of that list.
 */
#include "features/todo/notifiers/TodoListChanges.h"

#include <algorithm>
#include <iterator>

namespace vellora {

TodoListChanges TodoListChanges::of(const std::vector<Todo>& todos, const std::vector<TodoRepositoryEvent>& events,
                                    std::optional<std::int64_t> listedProjectId) {
  // Each task's events are followed in order from whether the list held it before them.
  struct Course {
    bool listedBefore = false;
    bool listed = false;
    const Todo* row = nullptr;             // the row it is listed with, when it changed
    std::optional<std::size_t> arrivedAt;  // the event that put it in front
  };
  std::unordered_map<std::int64_t, Course> courses;
  courses.reserve(events.size());
  IdFilter named;
  for (const TodoRepositoryEvent& event : events) {
    courses.try_emplace(event.todo().id);
    named.set(bitOf(event.todo().id));
  }
  std::vector<std::size_t> listedAt;
  for (std::size_t i = 0; i < todos.size(); ++i) {
    // A set bit is only a hint: ids 5 and 4101 share bit 5, so the map lookup still has to
    // confirm.
    if (!named.test(bitOf(todos[i].id))) continue;
    if (const auto found = courses.find(todos[i].id); found != courses.end()) {
      found->second.listedBefore = found->second.listed = true;
      listedAt.push_back(i);
    }
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TodoRepositoryEvent& event = events[i];
    Course& course = courses.at(event.todo().id);
    if (event.as<TodoRepositoryRemoveEvent>()) {
      // Removal forgets the row and any arrival, so an unlisted task added and then removed in the
      // same run leaves no trace.
      course = {course.listedBefore, false, nullptr, std::nullopt};
    } else if (course.listed) {
      // Any arrivedAt is kept, so updating a task that was just added changes its row but not its
      // place among the arrivals.
      course.row = &event.todo();
    } else if (joins(event, listedProjectId)) {
      course = {course.listedBefore, true, &event.todo(), i};
    }
  }
  TodoListChanges changes;
  changes.listedAt_ = std::move(listedAt);
  std::vector<std::pair<std::size_t, const Todo*>> arrivals;
  for (const auto& [id, course] : courses) {
    // A listed task removed and then added again counts both here and among the arrivals: its old
    // copies go and the new row joins the front.
    if (course.listedBefore && (!course.listed || course.arrivedAt)) {
      changes.removed_.insert(id);
      changes.touched_.set(bitOf(id));
    } else if (course.listedBefore && course.row) {
      changes.replaced_.emplace(id, *course.row);
      changes.touched_.set(bitOf(id));
    }
    if (course.listed && course.arrivedAt) arrivals.emplace_back(*course.arrivedAt, course.row);
  }
  // The last added comes first.
  std::sort(arrivals.begin(), arrivals.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  changes.arrivals_.reserve(arrivals.size());
  for (const auto& [at, row] : arrivals) changes.arrivals_.push_back(*row);
  return changes;
}

bool TodoListChanges::joins(const TodoRepositoryEvent& event, std::optional<std::int64_t> listedProjectId) {
  return event.as<TodoRepositoryAddEvent>() && (!listedProjectId || event.todo().projectId == listedProjectId);
}

const Todo* TodoListChanges::replacedAs(std::int64_t id) const {
  const auto found = replaced_.find(id);
  return found != replaced_.end() ? &found->second : nullptr;
}

void TodoListChanges::updateListed(std::vector<Todo>& todos) const {
  if (!removed_.empty())
    todos.erase(std::remove_if(todos.begin(), todos.end(), [this](const Todo& todo) { return removes(todo.id); }),
                todos.end());
  if (replaced_.empty()) return;
  for (Todo& todo : todos)
    if (const Todo* row = replacementOf(todo.id)) todo = *row;
}

void TodoListChanges::applyTo(std::vector<Todo>& todos) const {
  // The tasks the events name were found when the changes were worked out: no second search.
  for (const std::size_t at : listedAt_)
    if (const Todo* row = replacementOf(todos[at].id)) todos[at] = *row;
  if (!removed_.empty()) {
    // Tasks before the first named position never move. For ids 3, 8, 5, 9 with 8 removed and 9
    // replaced, listedAt_ is 1, 3: 8 is skipped, 5 and 9 shift to positions 1 and 2, and the tail
    // is erased.
    auto kept = todos.begin() + std::ptrdiff_t(listedAt_.empty() ? todos.size() : listedAt_.front());
    auto next = listedAt_.begin();
    for (auto it = kept; it != todos.end(); ++it) {
      const bool named = next != listedAt_.end() && std::size_t(it - todos.begin()) == *next;
      if (named) ++next;
      if (named && removes(it->id)) continue;
      if (kept != it) *kept = std::move(*it);
      ++kept;
    }
    todos.erase(kept, todos.end());
  }
  // Arrivals go in last, since listedAt_ counts positions without them.
  todos.insert(todos.begin(), arrivals_.begin(), arrivals_.end());
}

}  // namespace vellora
