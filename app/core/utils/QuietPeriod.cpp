#include "core/utils/QuietPeriod.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace vellora {

namespace {

class QtTimer : public QuietPeriod::Timer {
 public:
  QtTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { timeout(); });
  }
  void start(std::chrono::milliseconds after) override { timer_.start(after); }
  [[nodiscard]] bool isActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace

QuietPeriod::QuietPeriod(std::chrono::milliseconds quiet, std::function<void()> action, std::unique_ptr<Timer> timer,
                         QObject* parent)
    : QObject(parent), quiet_(quiet), action_(std::move(action)), timer_(std::move(timer)) {
  if (!timer_) timer_ = std::make_unique<QtTimer>();
  timer_->timeout = [this] { onTimeout(); };
  shared_->owner = this;
}

QuietPeriod::~QuietPeriod() {
  std::lock_guard lock(shared_->ownerMutex);
  shared_->owner = nullptr;
}

std::function<void()> QuietPeriod::activity() const {
  return [shared = shared_] { touch(*shared); };
}

void QuietPeriod::touch(Shared& shared) {
  shared.count.fetch_add(1, std::memory_order_relaxed);
  // Armed already: the timeout sees the new count and waits once more.
  if (shared.armed.exchange(true)) return;
  std::lock_guard lock(shared.ownerMutex);
  QuietPeriod* owner = shared.owner;
  if (owner == nullptr) return;
  if (QThread::currentThread() == owner->thread()) {
    owner->arm();
  } else {
    // Dropped with the object should it go before the event arrives.
    QMetaObject::invokeMethod(owner, &QuietPeriod::arm, Qt::QueuedConnection);
  }
}

void QuietPeriod::arm() {
  seen_ = shared_->count.load();
  timer_->start(quiet_);
}

void QuietPeriod::onTimeout() {
  // Disarmed before the count is read: activity after this point arms a new period by itself, and activity
  // before it shows in the count.
  shared_->armed.store(false);
  if (shared_->count.load() != seen_) {
    if (!shared_->armed.exchange(true)) arm();
    return;
  }
  action_();
}

}  // namespace vellora
