#include "features/project/presentation/StatusesSettingsModel.h"

#include <QColor>

#include "core/di/StatusOf.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace vellora {

StatusesSettingsModel::StatusesSettingsModel(QObject* parent)
    : ScopedModel(parent), rows_({"id", "name", "color", "argb"}) {}

void StatusesSettingsModel::bind(ProviderScope& scope) {
  connect(&scope, &ProviderScope::invalidated, this, [this, &scope](const void* key) {
    if (isProvider(key, todoStatusesNotifierProvider)) follow(scope);
  });
  follow(scope);
}

void StatusesSettingsModel::follow(ProviderScope& scope) {
  if (notifier_) disconnect(notifier_.get(), nullptr, this, nullptr);
  notifier_ = scope.readShared(todoStatusesNotifierProvider);
  connect(notifier_.get(), &TodoStatusesNotifier::stateChanged, this, &StatusesSettingsModel::refresh);
  refresh();
}

void StatusesSettingsModel::refresh() {
  const TodoStatusesState& state = notifier_->state();
  QList<QVariantMap> rows;
  if (const auto* success = std::get_if<TodoStatusesSuccessState>(&state)) {
    for (const TodoStatusData& status : success->statuses) {
      rows.append({{"id", qint64(status.id)},
                   {"name", status.name},
                   {"color", QColor::fromRgba(QRgb(status.color))},
                   {"argb", qint64(status.color)}});
    }
  }
  rows_.setRows(rows);
  const auto status = statusOf<NotifierStatus::Status, TodoStatusesInitialState, TodoStatusesLoadingState,
                               TodoStatusesSuccessState, TodoStatusesExceptionState>(state);
  if (status != status_) {
    status_ = status;
    emit statusChanged();
  }
}

}  // namespace vellora
