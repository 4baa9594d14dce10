#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "features/goals/data/GoalDetails.h"

namespace vellora {

// How one goal differs from the load before.
struct GoalChange {
  std::int64_t goalId = 0;
  // The goal's own row changed (its stored title).
  bool goalRowChanged = false;
  // Its members, their order or its relations changed (or the goal is new): what shows it is made anew.
  bool reshaped = false;
  // Unless reshaped: the places in GoalDetails::todos of the members whose row changed, ascending. The members
  // stand where they stood, so the places hold in both loads.
  std::vector<std::size_t> changedTodos = {};
  // Of those, one's start or end moved (the goal's finish may be another task) or one's status changed.
  bool datesMoved = false;
  bool statusesMoved = false;

  friend bool operator==(const GoalChange&, const GoalChange&) = default;
};

// What changed between two loads of a project's goals, so that a screen redraws what changed and no more: an
// agent's rename of one task of a goal of thousands is one changed place.
struct GoalsDelta {
  // Nothing is known of the load before (the first one, or one the reader did not see): all of it is new.
  bool whole = false;
  // Goals came, went or changed places in the list.
  bool listChanged = false;
  // The goals that differ, new ones included; the others are as they were.
  std::vector<GoalChange> goals = {};

  // True when the two loads are equal.
  [[nodiscard]] bool empty() const { return !whole && !listChanged && goals.empty(); }
  // The change of the goal `goalId`, or null when it is as it was (or when the delta is whole, which says
  // nothing of single goals).
  [[nodiscard]] const GoalChange* of(std::int64_t goalId) const;
  // Adds the changes of `later`, which leads on from the load this delta leads to.
  void merge(const GoalsDelta& later);

  // The changes from `before` to `after` (both as the read model lists them), goals matched by id.
  [[nodiscard]] static GoalsDelta between(const std::vector<GoalDetails>& before,
                                          const std::vector<GoalDetails>& after);

  friend bool operator==(const GoalsDelta&, const GoalsDelta&) = default;
};

}  // namespace vellora
