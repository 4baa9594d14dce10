/*
 * Turns a load's answer and the repository's later events into states of the board's list.
 * loadTodos notes the project and starts the load, while the follower hands batches of events to
 * apply. There patch edits the loaded rows directly, and its answer decides whether patchedInPlace
 * goes out ahead of stateChanged.
 */
#include "features/kanban/notifiers/KanbanListNotifier.h"

#include <algorithm>
#include <unordered_map>

#include "features/todo/data/TodoRepository.h"

namespace vellora {

KanbanListNotifier::KanbanListNotifier(TodoRepository& todos, QObject* parent)
    : StateHolder(parent),
      todos_(todos),
      follower_(
          todos, this, [this] { return isLoading(); }, [this](const auto& events) { apply(events); }) {}

QFuture<void> KanbanListNotifier::loadTodos(const GetAllTodosParams& params) {
  // Set before load() runs, so that whatever it announces is already matched against the new
  // project.
  projectId_ = params.projectId;
  return load(
      KanbanListLoadingState{}, todos_.getAllTodos(params),
      [](std::vector<Todo> todos) -> KanbanListState { return KanbanListLoadedState{std::move(todos)}; },
      [](const QString& message) -> KanbanListState { return KanbanListErrorState{message}; });
}

void KanbanListNotifier::answered() { follower_.answered(); }

void KanbanListNotifier::apply(const std::vector<TodoRepositoryEvent>& events) {
  auto* loaded = std::get_if<KanbanListLoadedState>(&currentState());
  if (!loaded || events.empty()) return;
  if (patch(loaded->todos, events, projectId_)) {
    std::vector<Todo> rows;
    rows.reserve(events.size());
    for (const TodoRepositoryEvent& event : events) rows.push_back(event.todo());
    // Must come before stateChanged: the board notes here that its cards are up to date and skips
    // the rebuild that stateChanged would trigger.
    emit patchedInPlace(rows);
  }
  emit stateChanged();
}

bool KanbanListNotifier::patch(std::vector<Todo>& todos, const std::vector<TodoRepositoryEvent>& events,
                               std::optional<std::int64_t> projectId) {
  // Each event carries the whole row, so the last event about a task decides whether and how it is listed.
  struct Outcome {
    const Todo* row = nullptr;  // null: not listed
    std::size_t order = 0;      // the event's place among `events`
    bool placed = false;
  };
  std::unordered_map<std::int64_t, Outcome> outcomes;
  outcomes.reserve(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Todo& todo = events[i].todo();
    const bool listed = !events[i].as<TodoRepositoryRemoveEvent>() && (!projectId || todo.projectId == projectId);
    // A later event overwrites an earlier one: task 7 at places 0 and 2 keeps the row and order of
    // 2. The rows point into `events`, so nothing is copied yet.
    outcomes[todo.id] = {listed ? &todo : nullptr, i, false};
  }
  bool inPlace = true;
  auto kept = todos.begin();
  for (auto it = todos.begin(); it != todos.end(); ++it) {
    const auto found = outcomes.find(it->id);
    if (found == outcomes.end()) {
      // Rows close up over dropped ones; the check avoids moving a row onto itself.
      if (kept != it) *kept = std::move(*it);
      ++kept;
      continue;
    }
    Outcome& outcome = found->second;
    // Not advancing `kept` drops the row, be it removed, now in another project or a second copy
    // of a task already placed.
    if (!outcome.row || outcome.placed) {
      inPlace = false;
      continue;
    }
    // Compared before the next line, which may overwrite the very row that `it` points at.
    inPlace = inPlace && kept == it && outcome.row->statusId == it->statusId && outcome.row->position == it->position;
    *kept++ = *outcome.row;
    outcome.placed = true;
  }
  todos.erase(kept, todos.end());
  // Tasks that were not listed come first, the newest event's task in front.
  std::vector<const Outcome*> arrivals;
  for (const auto& [id, outcome] : outcomes)
    if (outcome.row && !outcome.placed) arrivals.push_back(&outcome);
  if (arrivals.empty()) return inPlace;
  // The map has no useful order, so the event places decide: adding 4, 5, then 6 to [1] gives [6,
  // 5, 4, 1].
  std::sort(arrivals.begin(), arrivals.end(), [](const Outcome* a, const Outcome* b) { return a->order > b->order; });
  std::vector<Todo> front;
  front.reserve(arrivals.size());
  for (const Outcome* outcome : arrivals) front.push_back(*outcome->row);
  todos.insert(todos.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
  return false;
}

}  // namespace vellora
