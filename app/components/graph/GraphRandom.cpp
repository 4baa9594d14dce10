/*
 * Makes uniform random doubles from a seeded engine; the unseeded variant merely draws the seed.
 */
#include "components/graph/GraphRandom.h"

#include <memory>
#include <random>

namespace vellora {

GraphRandom seededGraphRandom(std::uint64_t seed) {
  // Shared, so copies of the returned function advance one sequence.
  auto engine = std::make_shared<std::mt19937_64>(seed);
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

GraphRandom unseededGraphRandom() {
  std::random_device device;
  return seededGraphRandom((std::uint64_t(device()) << 32) ^ device());
}

}  // namespace vellora
