#include "features/goals/presentation/GoalsPageModel.h"

namespace vellora {

GoalsPageModel::GoalsPageModel(QObject* parent) : ScopedModel(parent) {
  connect(&feed_, &GoalsFeed::changed, this, [this] {
    refresh();
    emit goalsChanged();
  });
  connect(&statuses_, &ActiveStatuses::changed, this, [this] { refresh(); });
}

void GoalsPageModel::setFallbackColor(const QColor& color) {
  if (color == fallbackColor_) return;
  fallbackColor_ = color;
  emit fallbackColorChanged();
  refresh();
}

void GoalsPageModel::bind(ProviderScope& scope) {
  statuses_.bind(scope);
  feed_.bind(scope);
}

GoalStatuses GoalsPageModel::goalStatuses() const { return GoalStatuses(statuses_.statuses(), fallbackColor_); }

}  // namespace vellora
