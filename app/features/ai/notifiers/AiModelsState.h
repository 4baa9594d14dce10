#pragma once

#include <map>
#include <optional>
#include <set>

#include "features/ai/data/AiModel.h"

namespace vellora {

// Which catalogue models are on disk and which one of each kind the user has chosen. Every change is a new
// state; a kind without a choice has no key.
struct AiModelsState {
  std::map<AiModelKind, AiModel> selected;
  std::set<AiModel> downloaded;

  // The chosen model of `kind` when its files are all on disk; none before the first scan has published.
  [[nodiscard]] std::optional<AiModel> ready(AiModelKind kind) const {
    const auto chosen = selected.find(kind);
    if (chosen == selected.end() || !downloaded.contains(chosen->second)) return std::nullopt;
    return chosen->second;
  }

  friend bool operator==(const AiModelsState&, const AiModelsState&) = default;
};

}  // namespace vellora
