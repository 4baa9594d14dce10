/*
 * Presents the active project's statuses as list rows. bind() listens for invalidations, follow()
 * moves the subscription to the current notifier, and refresh() passes its state on to
 * setStatuses().
 */
#include "features/todo/presentation/ActiveStatuses.h"

#include <QColor>

#include "core/di/ProviderScope.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace vellora {

// The stored colour is read as a packed ARGB number; fromRgba keeps its alpha, which QColor's QRgb
// constructor would ignore.
ActiveStatuses::ActiveStatuses(QObject* parent)
    : TodoStatusRows(
          {{"statusId", [](const TodoStatusData& status) { return QVariant(qint64(status.id)); }},
           {"name", [](const TodoStatusData& status) { return QVariant(status.name); }},
           {"color", [](const TodoStatusData& status) { return QVariant(QColor::fromRgba(QRgb(status.color))); }}},
          parent) {}

void ActiveStatuses::bind(ProviderScope& scope) {
  connect(&scope, &ProviderScope::invalidated, this, [this, &scope](const void* key) {
    if (isProvider(key, todoStatusesNotifierProvider)) follow(scope);
  });
  follow(scope);
}

void ActiveStatuses::follow(ProviderScope& scope) {
  // Another holder may keep the old notifier alive, and its later signals would still call
  // refresh().
  if (notifier_) disconnect(notifier_.get(), nullptr, this, nullptr);
  notifier_ = scope.readShared(todoStatusesNotifierProvider);
  connect(notifier_.get(), &TodoStatusesNotifier::stateChanged, this, &ActiveStatuses::refresh);
  refresh();
}

void ActiveStatuses::refresh() {
  const auto* success = std::get_if<TodoStatusesSuccessState>(&notifier_->state());
  setStatuses(success ? success->statuses : std::vector<TodoStatusData>{}, success != nullptr);
}

void ActiveStatuses::setStatuses(std::vector<TodoStatusData> statuses, bool loaded) {
  // The flag is compared too: going from loading to a project without statuses leaves the rows
  // empty but must still be announced.
  if (statuses == rows() && loaded == loaded_) return;
  loaded_ = loaded;
  setRows(std::move(statuses));
  emit changed();
}

}  // namespace vellora
