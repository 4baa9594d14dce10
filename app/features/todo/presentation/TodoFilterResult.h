#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <cstdint>
#include <set>

#include "features/todo/data/GetAllTodosParams.h"
#include "features/todo/presentation/TodoPriorityLevel.h"

namespace vellora {

// The filters of the task list page, as the filter sheet opens with them and hands them back on Apply: a value,
// copied across QML, that the list page turns into its query. An empty set filters nothing.
//
//   Navigator.showModal("/todos/filters", { initial: page.filters }).closed.connect(result => { if (result)
//   page.applyFilters(result) })
struct TodoFilterResult {
  Q_GADGET
  QML_VALUE_TYPE(todoFilterResult)
  // The urgent filter: true, or not set (never "only tasks that are not urgent").
  Q_PROPERTY(bool isUrgent MEMBER isUrgent)
  // The chosen priorities and statuses; the list page's filter badge (urgency does not count).
  Q_PROPERTY(int count READ count)
  // Some filter is set, so a Reset has something to clear.
  Q_PROPERTY(bool isEmpty READ isEmpty)

 public:
  std::set<TodoPriority> priorities = {};
  // Ids of statuses no longer offered stay chosen until the user clears them.
  std::set<std::int64_t> statusIds = {};
  bool isUrgent = false;

  Q_INVOKABLE [[nodiscard]] bool hasPriority(vellora::TodoPriorityLevel::Value priority) const {
    return priorities.contains(TodoPriorityLevel::toTodoPriority(priority));
  }
  Q_INVOKABLE [[nodiscard]] bool hasStatus(qint64 id) const { return statusIds.contains(id); }
  [[nodiscard]] int count() const { return static_cast<int>(priorities.size() + statusIds.size()); }
  [[nodiscard]] bool isEmpty() const { return count() == 0 && !isUrgent; }

  // The task query of these filters and `search`, without project.
  [[nodiscard]] GetAllTodosParams query(const QString& search) const {
    return {.search = search,
            .priorities = priorities,
            .statusIds = statusIds,
            .isUrgent = isUrgent ? std::optional<bool>(true) : std::nullopt};
  }

  friend bool operator==(const TodoFilterResult&, const TodoFilterResult&) = default;
};

}  // namespace vellora
