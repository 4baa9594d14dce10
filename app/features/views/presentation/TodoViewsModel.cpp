#include "features/views/presentation/TodoViewsModel.h"

#include "features/views/notifiers/TodoViewNotifier.h"

namespace vellora {

QVariantList TodoViewsModel::views() {
  const auto row = [](TodoView view, const char* label, const char* icon) {
    return QVariantMap{
        {"view", todoViewName(view)}, {"label", QString::fromLatin1(label)}, {"icon", QString::fromLatin1(icon)}};
  };
  return {
      row(TodoView::calendar, "Calendar", "calendar_month_outlined"),
      row(TodoView::list, "List", "task_alt_rounded"),
      row(TodoView::kanban, "Kanban", "view_kanban_outlined"),
      row(TodoView::graph, "Graph", "hub_outlined"),
      row(TodoView::goals, "Goals", "flag_outlined"),
      row(TodoView::timeline, "Timeline", "view_timeline_outlined"),
      row(TodoView::chat, "AI Chat", "chat_bubble_outline"),
  };
}

void TodoViewsModel::bind(ProviderScope& scope) {
  notifier_ = scope.readShared(todoViewNotifier);
  connect(notifier_.get(), &TodoViewNotifier::stateChanged, this, &TodoViewsModel::enabledViewsChanged);
  emit enabledViewsChanged();
}

QStringList TodoViewsModel::enabledViews() const { return notifier_ ? notifier_->viewNames() : QStringList(); }

void TodoViewsModel::setViewEnabled(const QString& view, bool enabled) {
  if (!notifier_) return;
  if (enabled) {
    notifier_->addViewNamed(view);
  } else {
    notifier_->removeViewNamed(view);
  }
}

}  // namespace vellora
