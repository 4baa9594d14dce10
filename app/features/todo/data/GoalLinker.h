#pragma once

#include <cstdint>
#include <vector>

namespace vellora {

class DbSession;

// Keeps goals in step with task relations: tasks joined by relations, directly or through others, share one
// goal. It runs inside the task repository's transactions, on their session, and catches nothing, so any
// failure rolls the whole write back. It never reads the relation table itself.
//
// While tasks are only added and related, each task is in at most one goal and a goal has two members or
// more. Removing a relation changes no goal; only deleting a task takes members away.
class GoalLinker {
 public:
  explicit GoalLinker(DbSession& db) : db_(db) {}

  // Records that tasks `a` (the one being written) and `b` are related: a new goal when neither has one (in
  // a's project), the other task joins when one has, and two different goals merge.
  void link(std::int64_t a, std::int64_t b);
  // Takes a deleted task out of its goals; a goal left with fewer than two members is dissolved.
  void removeTodo(std::int64_t id);

 private:
  // The goals the task belongs to, in membership-row order.
  std::vector<std::int64_t> goalsOf(std::int64_t todoId);
  // Adds the membership unless it exists.
  void add(std::int64_t goalId, std::int64_t todoId);
  // Merges the goals into the lowest one that still has its row, which keeps its project and creation time
  // and takes the first title any of them has, in ascending id.
  void merge(std::vector<std::int64_t> ids);

  DbSession& db_;
};

}  // namespace vellora
