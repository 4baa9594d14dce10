#include "features/ai/data/AiModel.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vellora {

namespace {

// Language lists as their makers publish them; models of one family share one list.
const QStringList& listQ() {
  static const QStringList codes{
      "en",  "fr",  "pt",  "de",  "ro",  "sv",  "da",  "bg",  "ru", "cs", "el", "uk",  "es",  "nl",  "sk", "hr",
      "pl",  "lt",  "nb",  "nn",  "fa",  "sl",  "gu",  "lv",  "it", "oc", "ne", "mr",  "be",  "sr",  "lb", "vec",
      "as",  "cy",  "szl", "ast", "hne", "awa", "mai", "bho", "sd", "ga", "fo", "hi",  "pa",  "bn",  "or", "tg",
      "yi",  "lmo", "lij", "scn", "fur", "sc",  "gl",  "ca",  "is", "sq", "li", "prs", "af",  "mk",  "si", "ur",
      "mag", "bs",  "hy",  "zh",  "yue", "my",  "ar",  "he",  "mt", "id", "ms", "tl",  "ceb", "jv",  "su", "min",
      "ban", "bjn", "pag", "ilo", "war", "ta",  "te",  "kn",  "ml", "tr", "az", "uz",  "kk",  "ba",  "tt", "th",
      "lo",  "fi",  "et",  "hu",  "vi",  "km",  "ja",  "ko",  "ka", "eu", "ht", "pap", "kea", "tpi", "sw"};
  return codes;
}

const QStringList& listW() {
  static const QStringList codes{
      "en", "zh", "de", "es", "ru", "ko", "fr", "ja", "pt",  "tr", "pl", "ca", "nl", "ar", "sv", "it", "id",
      "hi", "fi", "vi", "he", "uk", "el", "ms", "cs", "ro",  "da", "hu", "ta", "no", "th", "ur", "hr", "bg",
      "lt", "la", "mi", "ml", "cy", "sk", "te", "fa", "lv",  "bn", "sr", "az", "sl", "kn", "et", "mk", "br",
      "eu", "is", "hy", "ne", "mn", "bs", "kk", "sq", "sw",  "gl", "mr", "pa", "si", "km", "sn", "yo", "so",
      "af", "oc", "ka", "be", "tg", "sd", "gu", "am", "yi",  "lo", "uz", "fo", "ht", "ps", "tk", "nn", "mt",
      "sa", "lb", "my", "bo", "tl", "mg", "as", "tt", "haw", "ln", "ha", "ba", "jv", "su"};
  return codes;
}

const QStringList& listA() {
  static const QStringList codes{"zh", "en", "yue", "ar", "de",  "fr", "es", "pt", "id", "it",
                                 "ko", "ru", "th",  "vi", "ja",  "tr", "hi", "ms", "nl", "sv",
                                 "da", "fi", "pl",  "cs", "fil", "fa", "el", "hu", "mk", "ro"};
  return codes;
}

const QStringList& listV() {
  static const QStringList codes{"en", "es", "fr", "de", "bg", "hr", "cs", "da", "nl", "et", "fi", "el", "hu",
                                 "it", "lv", "lt", "mt", "pl", "pt", "ro", "sk", "sl", "sv", "ru", "uk"};
  return codes;
}

const QStringList& listP() {
  static const QStringList codes{"ar", "zh", "cs", "da", "nl", "en", "fi", "fr", "de", "he", "hu", "it",
                                 "ja", "ko", "no", "pl", "pt", "ru", "es", "sv", "th", "tr", "uk"};
  return codes;
}

const QStringList& listG() {
  static const QStringList codes{"en", "de", "es", "fr", "ja", "pt", "ar", "cs", "it", "ko", "nl", "zh"};
  return codes;
}

const QStringList& listL() {
  static const QStringList codes{"en", "de", "fr", "it", "pt", "hi", "es", "th"};
  return codes;
}

const QStringList& listF() {
  static const QStringList codes{"en", "ar", "zh", "fr", "de", "ja", "ko", "es"};
  return codes;
}

const QStringList& listS() {
  static const QStringList codes{"en", "fr", "es", "de", "it", "pt"};
  return codes;
}

const QStringList& listE() {
  static const QStringList codes{"en"};
  return codes;
}

AiFileSource hub(const char* repository, const char* fileName, const char* revision = "main") {
  return {QString::fromUtf8(repository), QString::fromUtf8(revision), QString::fromUtf8(fileName)};
}

// The facts every model has; the speech helpers add their second file and preset.
AiModelInfo describe(AiModelKind kind, const char* label, AiFileSource model, std::int64_t sizeBytes,
                     const char* licence, int speed, int smarts, std::optional<QStringList> codes, int count,
                     bool atLeast) {
  AiModelInfo info{};
  info.kind = kind;
  info.label = QString::fromUtf8(label);
  info.modelUri = std::move(model);
  info.sizeBytes = sizeBytes;
  info.licence = QString::fromUtf8(licence);
  info.speed = speed;
  info.smarts = smarts;
  info.languageCodes = std::move(codes);
  info.languageCount = count;
  info.languagesAtLeast = atLeast;
  return info;
}

AiModelInfo task(const char* label, const char* repository, const char* file, std::int64_t sizeBytes,
                 const char* licence, int speed, int smarts, std::optional<QStringList> codes, int count = 0,
                 bool atLeast = false) {
  return describe(AiModelKind::task, label, hub(repository, file), sizeBytes, licence, speed, smarts, std::move(codes),
                  count, atLeast);
}

AiModelInfo liteRtSpeech(const char* label, AiFileSource model, AiFileSource tokenizer, const char* preset,
                         std::int64_t sizeBytes, const char* licence, int speed, int smarts, QStringList codes) {
  AiModelInfo info = describe(AiModelKind::speech, label, std::move(model), sizeBytes, licence, speed, smarts,
                              std::move(codes), 0, false);
  info.tokenizerUri = std::move(tokenizer);
  info.asrPreset = QString::fromUtf8(preset);
  return info;
}

AiModelInfo ggufSpeech(const char* label, const char* repository, const char* file, const char* projector,
                       std::int64_t sizeBytes, const char* licence, int speed, int smarts, QStringList codes) {
  AiModelInfo info = describe(AiModelKind::speech, label, hub(repository, file), sizeBytes, licence, speed, smarts,
                              std::move(codes), 0, false);
  info.projectorUri = hub(repository, projector);
  return info;
}

const std::vector<AiModelInfo>& catalogue() {
  static const std::vector<AiModelInfo> models{
      task("Qwen3 0.6B", "unsloth/Qwen3-0.6B-GGUF", "Qwen3-0.6B-Q4_K_M.gguf", 396'705'472, "Apache 2.0", 95, 35,
           listQ()),
      task("Qwen3.5 0.8B", "unsloth/Qwen3.5-0.8B-GGUF", "Qwen3.5-0.8B-Q4_K_M.gguf", 532'517'120, "Apache 2.0", 88, 45,
           std::nullopt, 201),
      task("LFM2 1.2B", "LiquidAI/LFM2-1.2B-GGUF", "LFM2-1.2B-Q4_K_M.gguf", 730'893'248, "LFM Open License", 85, 20,
           listF()),
      task("Gemma 3 1B", "unsloth/gemma-3-1b-it-GGUF", "gemma-3-1b-it-Q4_K_M.gguf", 806'058'272, "Gemma", 72, 35,
           std::nullopt, 140, true),
      task("Llama 3.2 1B", "unsloth/Llama-3.2-1B-Instruct-GGUF", "Llama-3.2-1B-Instruct-Q4_K_M.gguf", 807'694'368,
           "Llama 3.2", 85, 25, listL()),
      task("Granite 4.0 1B", "unsloth/granite-4.0-h-1b-GGUF", "granite-4.0-h-1b-Q4_K_M.gguf", 901'162'560, "Apache 2.0",
           68, 35, listG()),
      task("Qwen3 1.7B", "unsloth/Qwen3-1.7B-GGUF", "Qwen3-1.7B-Q4_K_M.gguf", 1'107'409'472, "Apache 2.0", 80, 60,
           listQ()),
      task("Qwen3.5 2B", "unsloth/Qwen3.5-2B-GGUF", "Qwen3.5-2B-Q4_K_M.gguf", 1'280'835'840, "Apache 2.0", 65, 65,
           std::nullopt, 201),
      task("LFM2 2.6B", "LiquidAI/LFM2-2.6B-GGUF", "LFM2-2.6B-Q4_K_M.gguf", 1'563'668'704, "LFM Open License", 62, 40,
           listF()),
      task("SmolLM3 3B", "unsloth/SmolLM3-3B-GGUF", "SmolLM3-3B-Q4_K_M.gguf", 1'915'306'528, "Apache 2.0", 55, 55,
           listS()),
      task("Llama 3.2 3B", "unsloth/Llama-3.2-3B-Instruct-GGUF", "Llama-3.2-3B-Instruct-Q4_K_M.gguf", 2'019'377'600,
           "Llama 3.2", 55, 50, listL()),
      task("Gemma 3 4B", "unsloth/gemma-3-4b-it-GGUF", "gemma-3-4b-it-Q4_K_M.gguf", 2'489'894'016, "Gemma", 42, 72,
           std::nullopt, 140, true),
      task("Phi-4 mini", "unsloth/Phi-4-mini-instruct-GGUF", "Phi-4-mini-instruct-Q4_K_M.gguf", 2'491'874'272, "MIT",
           42, 68, listP()),
      task("Qwen3 4B 2507", "unsloth/Qwen3-4B-Instruct-2507-GGUF", "Qwen3-4B-Instruct-2507-Q4_K_M.gguf", 2'497'281'120,
           "Apache 2.0", 42, 80, listQ()),
      task("Qwen3.5 4B", "unsloth/Qwen3.5-4B-GGUF", "Qwen3.5-4B-Q4_K_M.gguf", 2'740'937'888, "Apache 2.0", 38, 85,
           std::nullopt, 201),
      task("Gemma 4 E2B", "unsloth/gemma-4-E2B-it-GGUF", "gemma-4-E2B-it-Q4_K_M.gguf", 3'106'738'272, "Apache 2.0", 35,
           78, std::nullopt, 140, true),
      liteRtSpeech("Whisper Tiny",
                   hub("litert-community/whisper-tiny", "whisper_tiny_30s_i8.tflite",
                       "d92f0ee1d4316ab0099add38d67ac5f2cc31c8fd"),
                   hub("openai/whisper-tiny", "tokenizer.json"), "whisperTiny", 43'596'754, "Apache 2.0", 90, 35,
                   listW()),
      liteRtSpeech("Moonshine Tiny",
                   hub("litert-community/moonshine-tiny", "moonshine_tiny_5s_i8.tflite",
                       "beb49ee5028b4fb21eb989bcbd2db30a433373db"),
                   hub("moonshine-ai/moonshine-tiny", "tokenizer.json", "390624ed33d594443aa4aa221f5b9f283b545b5a"),
                   "moonshineTiny", 53'922'426, "MIT", 95, 55, listE()),
      liteRtSpeech("Parakeet CTC 0.6B",
                   hub("litert-community/parakeet-ctc-0.6b", "parakeet_ctc_0.6b_5s_i8.tflite",
                       "034a59229998af53fcb939a4ecca85ffd25a55f0"),
                   hub("nvidia/parakeet-ctc-0.6b", "tokenizer.json"), "parakeetCtc", 596'777'435, "CC BY 4.0", 75, 50,
                   listE()),
      liteRtSpeech("Parakeet TDT 0.6B v3",
                   hub("litert-community/parakeet-tdt-0.6b-v3", "parakeet_tdt_0.6b_v3_5s_i8_stateful.tflite",
                       "e3a6f2dec6800733f97c87ff55822f32c405983a"),
                   hub("nvidia/parakeet-tdt-0.6b-v3", "tokenizer.json", "541d1f99c6b0c3cd0b11a95167540bb8edefd82b"),
                   "parakeetTdt", 615'421'032, "CC BY 4.0", 70, 80, listV()),
      ggufSpeech("Qwen3-ASR 0.6B", "ggml-org/Qwen3-ASR-0.6B-GGUF", "Qwen3-ASR-0.6B-Q8_0.gguf",
                 "mmproj-Qwen3-ASR-0.6B-Q8_0.gguf", 1'019'141'728, "Apache 2.0", 75, 70, listA()),
      ggufSpeech("Qwen3-ASR 1.7B", "ggml-org/Qwen3-ASR-1.7B-GGUF", "Qwen3-ASR-1.7B-Q8_0.gguf",
                 "mmproj-Qwen3-ASR-1.7B-Q8_0.gguf", 2'520'744'288, "Apache 2.0", 45, 85, listA()),
  };
  return models;
}

const char* const kModelNames[] = {
    "qwen06b",     "qwen35_08b",    "lfm2_12b",    "gemma3_1b",   "llama32_1b", "granite4_1b", "qwen17b",   "qwen35_2b",
    "lfm2_26b",    "smollm3_3b",    "llama32_3b",  "gemma3_4b",   "phi4mini",   "qwen3_4b",    "qwen35_4b", "gemma4E2b",
    "whisperTiny", "moonshineTiny", "parakeetCtc", "parakeetTdt", "qwenAsr06b", "qwenAsr17b",
};

}  // namespace

QString AiFileSource::path() const {
  return QStringLiteral("/") + repository + QStringLiteral("/resolve/") + revision + QStringLiteral("/") + fileName;
}

const AiModelInfo& aiModelInfo(AiModel model) { return catalogue().at(static_cast<std::size_t>(model)); }

const std::vector<AiModel>& allAiModels() {
  static const std::vector<AiModel> models = [] {
    std::vector<AiModel> all;
    for (std::size_t i = 0; i < catalogue().size(); ++i) all.push_back(static_cast<AiModel>(i));
    return all;
  }();
  return models;
}

std::vector<AiModel> ofKind(AiModelKind kind) {
  std::vector<AiModel> result;
  for (AiModel model : allAiModels()) {
    if (aiModelInfo(model).kind == kind) result.push_back(model);
  }
  return result;
}

std::vector<AiFileSource> uris(AiModel model) {
  const AiModelInfo& info = aiModelInfo(model);
  std::vector<AiFileSource> files{info.modelUri};
  if (info.projectorUri) files.push_back(*info.projectorUri);
  if (info.tokenizerUri) files.push_back(*info.tokenizerUri);
  return files;
}

std::optional<std::int64_t> catalogueFileSize(const AiFileSource& source) {
  for (const AiModel model : allAiModels()) {
    const AiModelInfo& info = aiModelInfo(model);
    if (info.modelUri == source && !info.projectorUri && !info.tokenizerUri) return info.sizeBytes;
  }
  return std::nullopt;
}

std::optional<std::int64_t> catalogueModelSize(const AiFileSource& source) {
  std::optional<std::int64_t> size;
  for (const AiModel model : allAiModels()) {
    const std::vector<AiFileSource> files = uris(model);
    if (std::find(files.begin(), files.end(), source) == files.end()) continue;
    size = std::max(size.value_or(0), aiModelInfo(model).sizeBytes);
  }
  return size;
}

QString sizeLabel(std::int64_t sizeBytes) {
  if (sizeBytes < 1'000'000'000) {
    // std::round rounds halves away from zero.
    return QString::number(static_cast<std::int64_t>(std::round(static_cast<double>(sizeBytes) / 1e6))) +
           QStringLiteral(" MB");
  }
  return QString::number(static_cast<double>(sizeBytes) / 1e9, 'f', 1) + QStringLiteral(" GB");
}

QString size(AiModel model) { return sizeLabel(aiModelInfo(model).sizeBytes); }

AiModelTier tierForSize(std::int64_t sizeBytes) {
  if (sizeBytes < 1'000'000'000) return AiModelTier::fast;
  if (sizeBytes < 2'000'000'000) return AiModelTier::balanced;
  return AiModelTier::accurate;
}

AiModelTier tier(AiModel model) { return tierForSize(aiModelInfo(model).sizeBytes); }

AiModel recommendedModel(AiModelKind kind) {
  return kind == AiModelKind::task ? AiModel::qwen17b : AiModel::parakeetTdt;
}

QString enumName(AiModel model) { return QString::fromLatin1(kModelNames[static_cast<std::size_t>(model)]); }

QString enumName(AiModelKind kind) {
  return kind == AiModelKind::task ? QStringLiteral("task") : QStringLiteral("speech");
}

QString enumName(AiModelTier tier) {
  switch (tier) {
    case AiModelTier::fast:
      return QStringLiteral("fast");
    case AiModelTier::balanced:
      return QStringLiteral("balanced");
    case AiModelTier::accurate:
      return QStringLiteral("accurate");
  }
  return {};
}

std::optional<AiModel> aiModelFromName(const QString& name) {
  for (AiModel model : allAiModels()) {
    if (enumName(model) == name) return model;
  }
  return std::nullopt;
}

QString toString(AiModel model) { return QStringLiteral("AiModel.") + enumName(model); }
QString toString(AiModelKind kind) { return QStringLiteral("AiModelKind.") + enumName(kind); }
QString toString(AiModelTier tier) { return QStringLiteral("AiModelTier.") + enumName(tier); }

}  // namespace vellora
