#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <set>

#include "core/database/TodoPriority.h"

namespace vellora {

// The filtered task list of TodoRepository::getAllTodos. Every filter that is empty or absent filters nothing.
struct GetAllTodosParams {
  // The longest search text, in UTF-16 code units; plenty for a person or an agent, and it bounds the cost of
  // matching it against long descriptions.
  static constexpr qsizetype kMaxSearchLength = 256;

  // Looked for in title or description, as a LIKE pattern between two "%": "%" and "_" inside it are wildcards.
  QString search = {};
  std::set<TodoPriority> priorities = {};
  // Tasks without a status never match a non-empty set.
  std::set<std::int64_t> statusIds = {};
  std::optional<std::int64_t> projectId = {};
  std::optional<bool> isUrgent = {};

  // A copy with another project when one is given; otherwise an unchanged copy.
  [[nodiscard]] GetAllTodosParams copyWith(std::optional<std::int64_t> newProjectId) const {
    GetAllTodosParams copy = *this;
    if (newProjectId) copy.projectId = newProjectId;
    return copy;
  }

  friend bool operator==(const GetAllTodosParams&, const GetAllTodosParams&) = default;
};

}  // namespace vellora
