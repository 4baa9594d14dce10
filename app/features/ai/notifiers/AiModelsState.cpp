#include "features/ai/notifiers/AiModelsState.h"

namespace vellora {

std::optional<AiModel> AiModelsState::ready(AiModelKind kind) const {
  const auto chosen = selected.find(kind);
  if (chosen == selected.end() || !downloaded.contains(chosen->second) || !supported(chosen->second)) {
    return std::nullopt;
  }
  return chosen->second;
}

AiModel AiModelsState::recommended(AiModelKind kind) const {
  const AiModel first = recommendedModel(kind);
  if (supported(first)) return first;
  std::optional<AiModel> best;
  int bestScore = -1;
  for (const AiModel model : ofKind(kind)) {
    const AiModelInfo& info = aiModelInfo(model);
    if (supported(model) && info.speed + info.smarts > bestScore) {
      best = model;
      bestScore = info.speed + info.smarts;
    }
  }
  return best.value_or(first);
}

AiModelsState AiModelsState::copyWith(Changes changes) const {
  AiModelsState next = *this;
  if (changes.selected) next.selected = std::move(*changes.selected);
  if (changes.downloaded) next.downloaded = std::move(*changes.downloaded);
  if (changes.partial) next.partial = std::move(*changes.partial);
  if (changes.progress) next.progress = std::move(*changes.progress);
  if (changes.failed) next.failed = std::move(*changes.failed);
  if (changes.failures) next.failures = std::move(*changes.failures);
  if (changes.unsupported) next.unsupported = std::move(*changes.unsupported);
  return next;
}

}  // namespace vellora
