/*
 * Gathers changes of the goals, the statuses, the fallback colour and the language into one queued
 * refresh, in which the derived page redraws itself. The first request queues the call and later
 * ones can only widen it. The call copies the feed's state and takes its changes, hands them to
 * refresh and then emits goalsChanged.
 */
#include "features/goals/presentation/GoalsPageModel.h"

#include <QMetaObject>
#include <utility>

#include "features/localizations/notifiers/LocaleChanger.h"

namespace vellora {

GoalsPageModel::GoalsPageModel(QObject* parent) : ScopedModel(parent) {
  connect(&feed_, &GoalsFeed::changed, this, [this] { scheduleRefresh(false); });
  connect(&statuses_, &ActiveStatuses::changed, this, [this] { scheduleRefresh(true); });
}

void GoalsPageModel::scheduleRefresh(bool everything) {
  everythingQueued_ = everythingQueued_ || everything;
  if (std::exchange(refreshQueued_, true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before refresh runs, so that a change arriving during it queues another pass
        // instead of being lost.
        refreshQueued_ = false;
        ++refreshCount_;
        hasProject_ = feed_.hasProject();
        loaded_ = feed_.loaded();
        GoalsDelta changes = feed_.takeChanges();
        if (std::exchange(everythingQueued_, false)) changes.whole = true;
        refresh(changes);
        emit goalsChanged();
      },
      Qt::QueuedConnection);
}

void GoalsPageModel::setFallbackColor(const QColor& color) {
  if (color == fallbackColor_) return;
  fallbackColor_ = color;
  emit fallbackColorChanged();
  scheduleRefresh(true);
}

void GoalsPageModel::bind(ProviderScope& scope) {
  statuses_.bind(scope);
  feed_.bind(scope);
  // Due dates and station dates are written in the screen's language.
  if (LocaleChanger* changer = LocaleChanger::of(this))
    connect(changer, &LocaleChanger::localeChanged, this, [this] { scheduleRefresh(true); });
}

GoalStatuses GoalsPageModel::goalStatuses() const { return GoalStatuses(statuses_.statuses(), fallbackColor_); }

}  // namespace vellora
