#pragma once

#include <cstdint>
#include <functional>

namespace vellora {

// A source of uniform doubles in [0, 1), for the layout's jitter. Tests and benchmarks seed it; the app does not.
using GraphRandom = std::function<double()>;

// A Mersenne twister seeded with `seed`.
[[nodiscard]] GraphRandom seededGraphRandom(std::uint64_t seed);
// A Mersenne twister seeded from the system's entropy.
[[nodiscard]] GraphRandom unseededGraphRandom();

}  // namespace vellora
