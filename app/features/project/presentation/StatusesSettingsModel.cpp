/*
 * Mirrors the statuses notifier into rows and a status for the settings screen. Invalidating the
 * provider makes the model switch to the notifier the scope then supplies, and each state change
 * of that notifier leads to refresh. The model shares ownership of the notifier it follows.
 */
#include "features/project/presentation/StatusesSettingsModel.h"

#include <QColor>

#include "core/di/StatusOf.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace vellora {

StatusesSettingsModel::StatusesSettingsModel(QObject* parent)
    : ScopedModel(parent),
      rows_({
          {"id", [](const TodoStatusData& status) { return QVariant(qint64(status.id)); }},
          {"name", [](const TodoStatusData& status) { return QVariant(status.name); }},
          {"color", [](const TodoStatusData& status) { return QVariant(QColor::fromRgba(QRgb(status.color))); }},
          {"argb", [](const TodoStatusData& status) { return QVariant(qint64(status.color)); }},
      }) {}

void StatusesSettingsModel::bind(ProviderScope& scope) {
  // A connection to the old notifier would miss the states of its replacement, so an invalidation
  // has to lead to follow again.
  connect(&scope, &ProviderScope::invalidated, this, [this, &scope](const void* key) {
    if (isProvider(key, todoStatusesNotifierProvider)) follow(scope);
  });
  follow(scope);
}

void StatusesSettingsModel::follow(ProviderScope& scope) {
  // Without this, a replaced notifier that is still alive elsewhere could go on triggering
  // refreshes.
  if (notifier_) disconnect(notifier_.get(), nullptr, this, nullptr);
  notifier_ = scope.readShared(todoStatusesNotifierProvider);
  connect(notifier_.get(), &TodoStatusesNotifier::stateChanged, this, &StatusesSettingsModel::refresh);
  refresh();
}

void StatusesSettingsModel::refresh() {
  const TodoStatusesState& state = notifier_->state();
  const auto* success = std::get_if<TodoStatusesSuccessState>(&state);
  // In every state but success the rows are emptied, so old statuses don't stay on screen.
  rows_.setRows(success ? success->statuses : std::vector<TodoStatusData>());
  const auto status = statusOf<NotifierStatus::Status, TodoStatusesInitialState, TodoStatusesLoadingState,
                               TodoStatusesSuccessState, TodoStatusesExceptionState>(state);
  if (status != status_) {
    status_ = status;
    emit statusChanged();
  }
}

}  // namespace vellora
