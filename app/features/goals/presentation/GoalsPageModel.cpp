#include "features/goals/presentation/GoalsPageModel.h"

#include <QMetaObject>
#include <utility>

#include "features/localizations/notifiers/LocaleChanger.h"

namespace vellora {

GoalsPageModel::GoalsPageModel(QObject* parent) : ScopedModel(parent) {
  connect(&feed_, &GoalsFeed::changed, this, &GoalsPageModel::scheduleRefresh);
  connect(&statuses_, &ActiveStatuses::changed, this, &GoalsPageModel::scheduleRefresh);
}

void GoalsPageModel::scheduleRefresh() {
  if (std::exchange(refreshQueued_, true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        refreshQueued_ = false;
        ++refreshCount_;
        hasProject_ = feed_.hasProject();
        loaded_ = feed_.loaded();
        refresh();
        emit goalsChanged();
      },
      Qt::QueuedConnection);
}

void GoalsPageModel::setFallbackColor(const QColor& color) {
  if (color == fallbackColor_) return;
  fallbackColor_ = color;
  emit fallbackColorChanged();
  scheduleRefresh();
}

void GoalsPageModel::bind(ProviderScope& scope) {
  statuses_.bind(scope);
  feed_.bind(scope);
  // Due dates and station dates are written in the screen's language.
  if (LocaleChanger* changer = LocaleChanger::of(this))
    connect(changer, &LocaleChanger::localeChanged, this, &GoalsPageModel::scheduleRefresh);
}

GoalStatuses GoalsPageModel::goalStatuses() const { return GoalStatuses(statuses_.statuses(), fallbackColor_); }

}  // namespace vellora
