#pragma once

#include <chrono>

#include "core/utils/QuietPeriod.h"

namespace vellora::test {

// A quiet-period timer that fires only when the test says the period has passed. Its state lives in the test,
// since the quiet period owns the timer.
class ManualQuietTimer : public QuietPeriod::Timer {
 public:
  struct State {
    bool active = false;
    int starts = 0;
    std::chrono::milliseconds after{0};
    ManualQuietTimer* timer = nullptr;

    // The period has passed: fires if the timer runs.
    void fire() {
      if (!active || timer == nullptr) return;
      active = false;
      timer->timeout();
    }
  };

  explicit ManualQuietTimer(State& state) : state_(state) { state_.timer = this; }
  ~ManualQuietTimer() override { state_.timer = nullptr; }
  void start(std::chrono::milliseconds after) override {
    state_.active = true;
    state_.after = after;
    ++state_.starts;
  }
  [[nodiscard]] bool isActive() const override { return state_.active; }

 private:
  State& state_;
};

}  // namespace vellora::test
