#include <gtest/gtest.h>

#include "features/ai/data/AiLanguages.h"
#include "features/ai/data/AiModel.h"

using namespace vellora;

TEST(AiModelCatalogue, KindsListTheModelsInCatalogueOrder) {
  const std::vector<AiModel> task = ofKind(AiModelKind::task);
  const std::vector<AiModel> speech = ofKind(AiModelKind::speech);
  ASSERT_EQ(task.size(), 16U);
  ASSERT_EQ(speech.size(), 6U);
  EXPECT_EQ(task.front(), AiModel::qwen06b);
  EXPECT_EQ(task.back(), AiModel::gemma4E2b);
  EXPECT_EQ(speech.front(), AiModel::whisperTiny);
  EXPECT_EQ(speech.back(), AiModel::qwenAsr17b);
  EXPECT_EQ(recommendedModel(AiModelKind::task), AiModel::qwen17b);
  EXPECT_EQ(recommendedModel(AiModelKind::speech), AiModel::parakeetTdt);
}

TEST(AiModelCatalogue, SizeLabelsAndTiers) {
  struct Case {
    std::int64_t bytes;
    const char* label;
    AiModelTier tier;
  };
  const Case cases[] = {
      {396'705'472, "397 MB", AiModelTier::fast},  // qwen06b
      {43'596'754, "44 MB", AiModelTier::fast},    // whisperTiny
      {500'000, "1 MB", AiModelTier::fast},        // a half rounds away from zero
      {999'999'999, "1000 MB", AiModelTier::fast},
      {1'000'000'000, "1.0 GB", AiModelTier::balanced},
      {1'107'409'472, "1.1 GB", AiModelTier::balanced},  // qwen17b
      {1'999'999'999, "2.0 GB", AiModelTier::balanced},
      {2'000'000'000, "2.0 GB", AiModelTier::accurate},
      {3'106'738'272, "3.1 GB", AiModelTier::accurate},  // gemma4E2b
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sizeLabel(c.bytes), QString::fromLatin1(c.label)) << c.bytes;
    EXPECT_EQ(tierForSize(c.bytes), c.tier) << c.bytes;
  }
  const std::pair<AiModel, AiModelTier> tiers[] = {
      {AiModel::granite4_1b, AiModelTier::fast},    {AiModel::parakeetTdt, AiModelTier::fast},
      {AiModel::qwen17b, AiModelTier::balanced},    {AiModel::smollm3_3b, AiModelTier::balanced},
      {AiModel::qwenAsr06b, AiModelTier::balanced}, {AiModel::llama32_3b, AiModelTier::accurate},
      {AiModel::qwenAsr17b, AiModelTier::accurate},
  };
  for (const auto& [model, expected] : tiers) EXPECT_EQ(tier(model), expected) << enumName(model).toStdString();
  EXPECT_EQ(size(AiModel::qwenAsr06b), QStringLiteral("1.0 GB"));
}

TEST(AiModelCatalogue, FilesInDownloadOrder) {
  const std::vector<AiFileSource> asr = uris(AiModel::qwenAsr06b);
  ASSERT_EQ(asr.size(), 2U);
  EXPECT_EQ(asr[0].path(), QStringLiteral("/ggml-org/Qwen3-ASR-0.6B-GGUF/resolve/main/Qwen3-ASR-0.6B-Q8_0.gguf"));
  EXPECT_EQ(asr[1].path(),
            QStringLiteral("/ggml-org/Qwen3-ASR-0.6B-GGUF/resolve/main/mmproj-Qwen3-ASR-0.6B-Q8_0.gguf"));

  const std::vector<AiFileSource> whisper = uris(AiModel::whisperTiny);
  ASSERT_EQ(whisper.size(), 2U);
  EXPECT_EQ(whisper[0].path(), QStringLiteral("/litert-community/whisper-tiny/resolve/"
                                              "d92f0ee1d4316ab0099add38d67ac5f2cc31c8fd/whisper_tiny_30s_i8.tflite"));
  EXPECT_EQ(whisper[1].path(), QStringLiteral("/openai/whisper-tiny/resolve/main/tokenizer.json"));

  const std::vector<AiFileSource> qwen = uris(AiModel::qwen17b);
  ASSERT_EQ(qwen.size(), 1U);
  EXPECT_EQ(qwen[0].path(), QStringLiteral("/unsloth/Qwen3-1.7B-GGUF/resolve/main/Qwen3-1.7B-Q4_K_M.gguf"));
}

TEST(AiModelCatalogue, SpeechPathsAndLanguageFacts) {
  int liteRt = 0;
  for (AiModel model : ofKind(AiModelKind::speech)) {
    const AiModelInfo& info = aiModelInfo(model);
    if (info.asrPreset) {
      ++liteRt;
      EXPECT_TRUE(info.tokenizerUri.has_value());
      EXPECT_FALSE(info.projectorUri.has_value());
    } else {
      EXPECT_TRUE(info.projectorUri.has_value());
    }
  }
  EXPECT_EQ(liteRt, 4);
  EXPECT_EQ(aiModelInfo(AiModel::qwen06b).languageCodes->size(), 111);
  EXPECT_EQ(aiModelInfo(AiModel::whisperTiny).languageCodes->size(), 99);
  EXPECT_EQ(aiModelInfo(AiModel::qwenAsr17b).languageCodes->size(), 30);
  EXPECT_FALSE(aiModelInfo(AiModel::gemma3_1b).languageCodes.has_value());
  EXPECT_EQ(aiModelInfo(AiModel::gemma3_1b).languageCount, 140);
  EXPECT_TRUE(aiModelInfo(AiModel::gemma3_1b).languagesAtLeast);
  EXPECT_EQ(aiModelInfo(AiModel::qwen35_08b).languageCount, 201);
  EXPECT_FALSE(aiModelInfo(AiModel::qwen35_08b).languagesAtLeast);
}

TEST(AiModelCatalogue, NamesRoundTrip) {
  for (AiModel model : allAiModels()) EXPECT_EQ(aiModelFromName(enumName(model)), model);
  EXPECT_EQ(aiModelFromName(QStringLiteral("gpt5")), std::nullopt);
  EXPECT_EQ(toString(AiModel::qwen17b), QStringLiteral("AiModel.qwen17b"));
  EXPECT_EQ(toString(AiModelKind::speech), QStringLiteral("AiModelKind.speech"));
  EXPECT_EQ(toString(AiModelTier::balanced), QStringLiteral("AiModelTier.balanced"));
}

TEST(AiLanguages, NamesFallBackToEnglishThenToTheCode) {
  struct Case {
    const char* code;
    const char* locale;
    const char* name;
  };
  const Case cases[] = {
      {"hne", "ru_RU", "Chhattisgarhi"}, {"tl", "kk_KZ", "Tagalog"},          {"xx", "en_US", "Xx"},
      {"yue", "ru_RU", "Кантонский"},    {"yue", "kk_KZ", "Кантон тілі"},     {"af", "pt_PT", "Africanês"},
      {"af", "pt_BR", "Africâner"},      {"af", "pt_AO", "Africanês"},        {"yue", "es_ES", "Cantonés"},
      {"bn", "en_US", "Bangla"},         {"nb", "de_DE", "Norwegian Bokmål"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(languageName(QString::fromLatin1(c.code), QLocale(QString::fromLatin1(c.locale))),
              QString::fromUtf8(c.name))
        << c.code << " " << c.locale;
  }
}

TEST(AiLanguages, DisplayOrderForSpanishAndKazakhInterfaces) {
  const QStringList listF = *aiModelInfo(AiModel::lfm2_12b).languageCodes;
  const QLocale spanish(QStringLiteral("es_ES"));
  EXPECT_EQ(orderedLanguageCodes(listF, spanish), (QStringList{"es", "en", "de", "zh", "ko", "fr", "ja", "ar"}));
  EXPECT_EQ(orderedLanguageNames(listF, spanish).mid(0, 3), (QStringList{"Español", "Inglés", "Alemán"}));

  const QLocale kazakh(QStringLiteral("kk_KZ"));
  const QStringList listA = *aiModelInfo(AiModel::qwenAsr06b).languageCodes;
  const QStringList ordered = orderedLanguageCodes(listA, kazakh);
  EXPECT_EQ(ordered.mid(0, 4), (QStringList{"ru", "en", "es", "pt"}));  // no Kazakh in the list
  const QStringList names = orderedLanguageNames(listA, kazakh);
  for (qsizetype i = 5; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]);
  EXPECT_EQ(languagesTooltip({"en", "kk"}, kazakh), QStringLiteral("Қазақ тілі, Ағылшын тілі"));
}
