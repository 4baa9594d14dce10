#pragma once

#include <map>
#include <optional>
#include <set>

#include "features/ai/data/AiModel.h"
#include "features/ai/data/ModelDownloadError.h"

namespace vellora {

// Which catalogue models are on disk, which one of each kind the user has chosen, how far each running download
// has got and which downloads failed. Every change is a new state; a kind without a choice has no key.
struct AiModelsState {
  std::map<AiModelKind, AiModel> selected;
  std::set<AiModel> downloaded;
  // Models not downloaded whose cancelled or failed download left files on disk (a part, or the first of two
  // files), which the next download resumes and a delete removes.
  std::set<AiModel> partial;
  // A key exactly while the model's download runs: none until its first byte count, then the fraction 0..1.
  std::map<AiModel, std::optional<double>> progress;
  // Models whose last download failed (a cancelled one is not here).
  std::set<AiModel> failed;
  // Why each model in `failed` failed, for the screen's sentence.
  std::map<AiModel, ModelDownloadFailure> failures;
  // Models this build cannot run (the LiteRT-LM speech models without their runtime); known after the scan.
  std::set<AiModel> unsupported;

  // The chosen model of `kind` when its files are all on disk and it runs here; none before the first scan.
  [[nodiscard]] std::optional<AiModel> ready(AiModelKind kind) const;
  [[nodiscard]] bool supported(AiModel model) const { return !unsupported.contains(model); }
  // The model to offer first for `kind`: the catalogue's recommendation when it runs here, else the runnable
  // model of the kind with the best speed and smarts together (the earlier one on a tie), so that following the
  // recommendation always leads to a model that works.
  [[nodiscard]] AiModel recommended(AiModelKind kind) const;

  // The fields to replace in copyWith; an absent one keeps the current value.
  struct Changes {
    std::optional<std::map<AiModelKind, AiModel>> selected = std::nullopt;
    std::optional<std::set<AiModel>> downloaded = std::nullopt;
    std::optional<std::set<AiModel>> partial = std::nullopt;
    std::optional<std::map<AiModel, std::optional<double>>> progress = std::nullopt;
    std::optional<std::set<AiModel>> failed = std::nullopt;
    std::optional<std::map<AiModel, ModelDownloadFailure>> failures = std::nullopt;
    std::optional<std::set<AiModel>> unsupported = std::nullopt;
  };
  [[nodiscard]] AiModelsState copyWith(Changes changes) const;

  friend bool operator==(const AiModelsState&, const AiModelsState&) = default;
};

}  // namespace vellora
