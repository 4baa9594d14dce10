#pragma once

#include <QTimer>
#include <functional>
#include <memory>

namespace vellora {

// A timer of the dictation (its 30-second limit, its level sampling); tests put one here that they fire by hand.
class DictationTimer {
 public:
  virtual ~DictationTimer() = default;

  // (Re)arms the timer: `onTimeout` runs after `ms`, and again every `ms` when `repeat`.
  virtual void start(int ms, bool repeat, std::function<void()> onTimeout) = 0;
  virtual void stop() = 0;
};

using DictationTimerFactory = std::function<std::unique_ptr<DictationTimer>()>;

// The event loop's own timer.
class QtDictationTimer final : public DictationTimer {
 public:
  void start(int ms, bool repeat, std::function<void()> onTimeout) override {
    QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(onTimeout));
    timer_.setSingleShot(!repeat);
    timer_.start(ms);
  }
  void stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

}  // namespace vellora
