#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace vellora {

// What a catalogue model is for.
enum class AiModelKind { task, speech };

// The size class shown beside a model; follows from its download size.
enum class AiModelTier { fast, balanced, accurate };

// The on-device models the user can download, in catalogue order. The enum names are stored in the selection
// preferences, so a value is never renamed.
enum class AiModel {
  qwen06b,
  qwen35_08b,
  lfm2_12b,
  gemma3_1b,
  llama32_1b,
  granite4_1b,
  qwen17b,
  qwen35_2b,
  lfm2_26b,
  smollm3_3b,
  llama32_3b,
  gemma3_4b,
  phi4mini,
  qwen3_4b,
  qwen35_4b,
  gemma4E2b,
  whisperTiny,
  moonshineTiny,
  parakeetCtc,
  parakeetTdt,
  qwenAsr06b,
  qwenAsr17b,
};

// One file on the public model hub.
struct AiFileSource {
  QString repository;
  QString revision;
  QString fileName;

  // The hub-relative download path: "/" + repository + "/resolve/" + revision + "/" + file name.
  [[nodiscard]] QString path() const;
  friend bool operator==(const AiFileSource&, const AiFileSource&) = default;
};

// Every fact the assistant keeps about one catalogue model.
struct AiModelInfo {
  AiModelKind kind;
  QString label;
  AiFileSource modelUri;
  std::optional<AiFileSource> projectorUri;  // multimodal projector of the GGUF speech models
  std::optional<AiFileSource> tokenizerUri;  // tokenizer of the LiteRT-LM speech models
  std::optional<QString> asrPreset;          // LiteRT-LM recognition preset; selects the LiteRT-LM path
  std::int64_t sizeBytes;
  QString licence;
  int speed;                                 // 0..100
  int smarts;                                // 0..100: smartness of a task model, accuracy of a speech model
  std::optional<QStringList> languageCodes;  // when the maker publishes the list
  int languageCount;                         // when there is no list; 0 otherwise
  bool languagesAtLeast;                     // languageCount is a lower bound
};

// The catalogue entry of a model.
[[nodiscard]] const AiModelInfo& aiModelInfo(AiModel model);
// All 22 models in catalogue order.
[[nodiscard]] const std::vector<AiModel>& allAiModels();
// The models of one kind in catalogue order.
[[nodiscard]] std::vector<AiModel> ofKind(AiModelKind kind);
// The model's files in download and load order: model file, then projector, then tokenizer.
[[nodiscard]] std::vector<AiFileSource> uris(AiModel model);
// The byte size of `source` when the catalogue knows it: the size of a model whose only file it is.
[[nodiscard]] std::optional<std::int64_t> catalogueFileSize(const AiFileSource& source);
// The catalogue size of the model `source` is a file of (of the largest, when several models share it), or
// nothing when no catalogue model has it.
[[nodiscard]] std::optional<std::int64_t> catalogueModelSize(const AiFileSource& source);
// The size label: whole megabytes below 1,000,000,000 bytes, else gigabytes with one decimal.
[[nodiscard]] QString sizeLabel(std::int64_t sizeBytes);
[[nodiscard]] QString size(AiModel model);
[[nodiscard]] AiModelTier tierForSize(std::int64_t sizeBytes);
[[nodiscard]] AiModelTier tier(AiModel model);
// The model offered first while nothing of the kind is selected.
[[nodiscard]] AiModel recommendedModel(AiModelKind kind);

// Enum names ("qwen17b", "speech", "balanced") and their reverse look-up.
[[nodiscard]] QString enumName(AiModel model);
[[nodiscard]] QString enumName(AiModelKind kind);
[[nodiscard]] QString enumName(AiModelTier tier);
[[nodiscard]] std::optional<AiModel> aiModelFromName(const QString& name);
// The text form of a value: type name, a dot and the value name ("AiModel.qwen17b").
[[nodiscard]] QString toString(AiModel model);
[[nodiscard]] QString toString(AiModelKind kind);
[[nodiscard]] QString toString(AiModelTier tier);

}  // namespace vellora
