#include "features/todo/presentation/ActiveStatuses.h"

#include <QColor>
#include <QVariantMap>

#include "core/di/ProviderScope.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace vellora {

ActiveStatuses::ActiveStatuses(QObject* parent) : QObject(parent) {}

void ActiveStatuses::bind(ProviderScope& scope) {
  connect(&scope, &ProviderScope::invalidated, this, [this, &scope](const void* key) {
    if (isProvider(key, todoStatusesNotifierProvider)) follow(scope);
  });
  follow(scope);
}

void ActiveStatuses::follow(ProviderScope& scope) {
  if (notifier_) disconnect(notifier_.get(), nullptr, this, nullptr);
  notifier_ = scope.readShared(todoStatusesNotifierProvider);
  connect(notifier_.get(), &TodoStatusesNotifier::stateChanged, this, &ActiveStatuses::refresh);
  refresh();
}

void ActiveStatuses::refresh() {
  const auto* success = std::get_if<TodoStatusesSuccessState>(&notifier_->state());
  std::vector<TodoStatusData> statuses = success ? success->statuses : std::vector<TodoStatusData>{};
  if (statuses == statuses_ && loaded_ == (success != nullptr)) return;
  statuses_ = std::move(statuses);
  loaded_ = success != nullptr;
  emit changed();
}

QVariantList ActiveStatuses::toVariantList() const {
  QVariantList list;
  for (const TodoStatusData& status : statuses_)
    list.append(
        QVariantMap{{"id", qint64(status.id)}, {"name", status.name}, {"color", QColor::fromRgba(QRgb(status.color))}});
  return list;
}

}  // namespace vellora
