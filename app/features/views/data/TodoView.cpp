/*
 * Converts task views to their stored names and back, with one switch behind both directions so
 * that they cannot disagree.
 */
#include "features/views/data/TodoView.h"

namespace vellora {

QString todoViewName(TodoView view) {
  switch (view) {
    case TodoView::calendar:
      return QStringLiteral("calendar");
    case TodoView::list:
      return QStringLiteral("list");
    case TodoView::kanban:
      return QStringLiteral("kanban");
    case TodoView::graph:
      return QStringLiteral("graph");
    case TodoView::goals:
      return QStringLiteral("goals");
    case TodoView::timeline:
      return QStringLiteral("timeline");
    case TodoView::chat:
      return QStringLiteral("chat");
  }
  return {};
}

std::optional<TodoView> todoViewFromName(const QString& name) {
  // Only views listed in kAllTodoViews are found, so a new view needs an entry there as well as a
  // name above.
  for (TodoView view : kAllTodoViews) {
    if (todoViewName(view) == name) return view;
  }
  return std::nullopt;
}

}  // namespace vellora
