#include "core/ui/WheelStepCounter.h"

namespace vellora {

int WheelStepCounter::add(int angleDelta) {
  if ((pending_ > 0 && angleDelta < 0) || (pending_ < 0 && angleDelta > 0)) pending_ = 0;
  pending_ += angleDelta;
  const int notches = pending_ / kNotch;
  pending_ -= notches * kNotch;
  return -notches;
}

}  // namespace vellora
