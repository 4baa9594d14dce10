#include "core/ui/AppHoldButtonModel.h"

#include <algorithm>

namespace vellora {

AppHoldButtonModel::AppHoldButtonModel(QObject* parent) : QObject(parent), clock_(kit::monotonicClock()) {}

void AppHoldButtonModel::setClock(Clock clock) { clock_ = std::move(clock); }

void AppHoldButtonModel::setHoldDuration(int milliseconds) {
  milliseconds = std::max(1, milliseconds);
  if (milliseconds == holdDuration_) return;
  tick();
  holdDuration_ = milliseconds;
  emit holdDurationChanged();
}

void AppHoldButtonModel::setIsLoading(bool isLoading) {
  if (isLoading == isLoading_) return;
  isLoading_ = isLoading;
  emit changed();
}

void AppHoldButtonModel::pointerDown() {
  if (isLoading_) return;
  pressed_ = true;
  if (!completed_) run(+1);
  emit changed();
}

void AppHoldButtonModel::release() {
  pressed_ = false;
  if (!completed_) run(progress_ > 0 || direction_ > 0 ? -1 : 0);
  emit changed();
}

void AppHoldButtonModel::run(int direction) {
  tick();
  if (completed_) return;
  direction_ = direction;
  lastTick_ = clock_();
}

void AppHoldButtonModel::tick() {
  if (direction_ == 0) return;
  const qint64 now = clock_();
  const double elapsed = static_cast<double>(now - lastTick_);
  lastTick_ = now;
  const double step = direction_ > 0 ? elapsed / holdDuration_ : -elapsed / kReverseDurationMs;
  progress_ = std::clamp(progress_ + step, 0.0, 1.0);
  emit progressChanged();
  if (progress_ >= 1.0) {
    direction_ = 0;
    completed_ = true;
    emit changed();
    emit holdCompleted();
  } else if (progress_ <= 0.0 && direction_ < 0) {
    direction_ = 0;
    emit changed();
  }
}

}  // namespace vellora
