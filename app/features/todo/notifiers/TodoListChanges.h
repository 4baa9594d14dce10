#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/database/rows/Todo.h"
#include "features/todo/data/TodoRepositoryEvent.h"

namespace vellora {

// What a run of change events does to a task list, worked out once so that the list and the cards that show it
// follow it in one pass each, whatever the number of events: the listed tasks that change where they stand, the
// listed ones that go, and the tasks that come first. The outcome is the list that applying the events one by
// one would leave: an updated or re-added task is replaced where it stands (every copy of it), a removed one goes,
// and an added task that joins the list comes first, so that of several the last added is in front.
class TodoListChanges {
 public:
  // The changes `events`, in order, make to `todos`, a list of `listedProjectId` (of every project when empty).
  [[nodiscard]] static TodoListChanges of(const std::vector<Todo>& todos,
                                          const std::vector<TodoRepositoryEvent>& events,
                                          std::optional<std::int64_t> listedProjectId);
  // True when an added task that is not listed yet comes in: it belongs to the listed project, or the list is of
  // every project.
  [[nodiscard]] static bool joins(const TodoRepositoryEvent& event, std::optional<std::int64_t> listedProjectId);

  // The row a listed task `id` becomes where it stands; null when it stays as it is or goes.
  [[nodiscard]] const Todo* replacementOf(std::int64_t id) const { return mayTouch(id) ? replacedAs(id) : nullptr; }
  // True when the listed task `id` leaves its place (removed, or re-added and so among the arrivals).
  [[nodiscard]] bool removes(std::int64_t id) const { return mayTouch(id) && removed_.contains(id); }
  // The tasks that come before the first listed one, in list order.
  [[nodiscard]] const std::vector<Todo>& arrivals() const { return arrivals_; }
  // True when the list stays as it was.
  [[nodiscard]] bool empty() const { return replaced_.empty() && removed_.empty() && arrivals_.empty(); }

  // Applies the changes to `todos`, the list they were worked out for, in one pass.
  void applyTo(std::vector<Todo>& todos) const;
  // Applies the replacements and removals to `todos`, a part of that list, leaving the arrivals out.
  void updateListed(std::vector<Todo>& todos) const;

 private:
  // A list of 10,000 is scanned once for each of the list and its cards: a bit per id modulo the set's size
  // turns away almost every task of the scan without a hash lookup.
  using IdFilter = std::bitset<4096>;
  static std::size_t bitOf(std::int64_t id) { return std::size_t(std::uint64_t(id) % IdFilter().size()); }
  [[nodiscard]] bool mayTouch(std::int64_t id) const { return touched_.test(bitOf(id)); }
  [[nodiscard]] const Todo* replacedAs(std::int64_t id) const;

  IdFilter touched_;
  std::unordered_map<std::int64_t, Todo> replaced_;
  std::unordered_set<std::int64_t> removed_;
  std::vector<Todo> arrivals_;
  // Where the replaced and removed tasks stand in the list the changes were worked out for, in order.
  std::vector<std::size_t> listedAt_;
};

}  // namespace vellora
