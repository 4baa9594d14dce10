#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace vellora {

// Runs an action once activity has stopped for a while, and not again until there has been more: a burst of
// requests is followed by one call a little after it ended, while an idle process runs no timer at all.
// Activity is told through the function that activity() returns, which any thread may call: it costs an atomic
// increment while the period is armed, and one posted event to arm it again after the action ran. The action
// runs on the thread the object lives on, between `quiet` and twice `quiet` after the last activity.
//
//   QuietPeriod release(std::chrono::seconds(3), [] { /* give memory back */ });
//   endpoint.setActivityObserver(release.activity());
class QuietPeriod : public QObject {
  Q_OBJECT

 public:
  // A single-shot timer on the object's thread; tests put one there that they fire themselves.
  class Timer {
   public:
    virtual ~Timer() = default;
    // Calls `timeout` once, `after` from now; a start while it runs starts it again.
    virtual void start(std::chrono::milliseconds after) = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
    std::function<void()> timeout;
  };

  // `timer`: a QTimer when null.
  QuietPeriod(std::chrono::milliseconds quiet, std::function<void()> action, std::unique_ptr<Timer> timer = nullptr,
              QObject* parent = nullptr);
  ~QuietPeriod() override;

  // Tells of activity; callable from any thread, also after this object has gone (it then does nothing).
  [[nodiscard]] std::function<void()> activity() const;

  // True while a quiet period is being waited for.
  [[nodiscard]] bool armed() const { return timer_->isActive(); }

 private:
  // What the activity function shares with this object, which it may outlive.
  struct Shared {
    std::atomic<std::uint64_t> count{0};
    std::atomic<bool> armed{false};
    std::mutex ownerMutex;
    QuietPeriod* owner = nullptr;  // null once the object has gone
  };

  static void touch(Shared& shared);
  void arm();
  void onTimeout();

  std::chrono::milliseconds quiet_;
  std::function<void()> action_;
  std::unique_ptr<Timer> timer_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  // The activity count when the timer was last started.
  std::uint64_t seen_ = 0;
};

}  // namespace vellora
