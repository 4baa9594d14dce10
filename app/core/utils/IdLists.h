#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vellora {

// Each id of `ids` once, where it first appears.
[[nodiscard]] inline std::vector<std::int64_t> distinctIds(const std::vector<std::int64_t>& ids) {
  std::vector<std::int64_t> out;
  out.reserve(ids.size());
  std::unordered_set<std::int64_t> seen;
  for (std::int64_t id : ids) {
    if (seen.insert(id).second) out.push_back(id);
  }
  return out;
}

}  // namespace vellora
