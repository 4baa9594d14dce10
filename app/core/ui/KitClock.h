#pragma once

#include <QElapsedTimer>
#include <functional>
#include <memory>

namespace vellora::kit {

// The time source of the kit's timed rules, in milliseconds; tests pass their own.
using Clock = std::function<qint64()>;

// A monotonic clock that starts at 0 when made.
[[nodiscard]] inline Clock monotonicClock() {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] { return timer->elapsed(); };
}

}  // namespace vellora::kit
