#pragma once

#include <QVariantList>
#include <cstdint>
#include <vector>

namespace vellora {

// Task ids as QML holds them (a list of numbers) and as the models keep them.
[[nodiscard]] QVariantList toIdList(const std::vector<std::int64_t>& ids);
// The ids of `list` in their order, each once.
[[nodiscard]] std::vector<std::int64_t> fromIdList(const QVariantList& list);
// `ids` in their order, each once.
[[nodiscard]] std::vector<std::int64_t> distinctIds(const std::vector<std::int64_t>& ids);

}  // namespace vellora
