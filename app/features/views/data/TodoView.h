#pragma once

#include <QString>
#include <array>
#include <optional>

namespace vellora {

// The seven task views that the home shell can offer as pages, in their fixed order.
enum class TodoView { calendar, list, kanban, graph, goals, timeline, chat };

inline constexpr std::array<TodoView, 7> kAllTodoViews{TodoView::calendar, TodoView::list,  TodoView::kanban,
                                                       TodoView::graph,    TodoView::goals, TodoView::timeline,
                                                       TodoView::chat};

// The view's name as it is stored: "calendar", "list", ...
[[nodiscard]] QString todoViewName(TodoView view);
// The view named exactly `name` (same case, nothing trimmed), or none.
[[nodiscard]] std::optional<TodoView> todoViewFromName(const QString& name);

}  // namespace vellora
