/*
 * Checks how the models notifier combines model files on disk, stored selections and the speech
 * runtime into one state. Each test prepares files and preferences through a service, builds a
 * notifier on that service, and waits for loaded() before relying on the scan's results. A model
 * counts as ready when it is downloaded, selected and able to run here. The tests then read the
 * published state and, where it matters, the stored preference behind it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AiTestModels.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"
#include "features/ai/notifiers/AiModelsNotifier.h"

using namespace vellora;

namespace {

// An AI service over a model cache and preferences of its own.
struct Service {
  QTemporaryDir prefs;
  test::AiTestModels models;
  // Members initialise in declaration order: the path needs prefs, and service below needs both
  // storage and models, so reordering them would use members not yet built.
  std::shared_ptr<LocaleStorageImpl> storage =
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs.filePath("prefs.json")));
  AiService service{storage, models.options()};
};

TEST(AiModelsNotifierTest, TheScanFindsDownloadedModelsAndKeepsOnlySelectionsOnDisk) {
  struct Case {
    const char* name;
    bool downloaded;
    bool selected;
    std::optional<AiModel> ready;
    // Whether the "ai_model" preference is still stored after the scan.
    bool preferenceKept;
  };
  const Case cases[] = {
      {"downloaded and selected", true, true, AiModel::qwen06b, true},
      {"downloaded, nothing selected", true, false, std::nullopt, false},
      {"selected, files gone", false, true, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so files and preferences of one case cannot reach the next.
    Service ai;
    if (c.downloaded) ai.models.installModelFile(AiModel::qwen06b);
    // Stored before the notifier exists, so the scan meets it like a choice from an earlier run.
    // In the third case the preference is written here without any file, and the scan removes it.
    if (c.selected) test::await(ai.service.setSelectedModel(AiModelKind::task, AiModel::qwen06b));

    AiModelsNotifier notifier(ai.service);
    test::await(notifier.loaded());
    EXPECT_EQ(notifier.state().downloaded.contains(AiModel::qwen06b), c.downloaded);
    EXPECT_EQ(notifier.state().ready(AiModelKind::task), c.ready);
    EXPECT_EQ(notifier.state().ready(AiModelKind::speech), std::nullopt);
    EXPECT_EQ(ai.storage->getString("ai_model").has_value(), c.preferenceKept);
  }
}

TEST(AiModelsNotifierTest, NothingIsReadyBeforeTheScanAndAChoiceIsReadyOnceOnDisk) {
  Service ai;
  ai.models.installModelFile(AiModel::qwen06b);
  AiModelsNotifier notifier(ai.service);
  EXPECT_EQ(notifier.state().ready(AiModelKind::task), std::nullopt) << "the scan has not published yet";
  test::await(notifier.loaded());
  // The scan has found the file by now, but a downloaded model still needs to be selected.
  EXPECT_EQ(notifier.state().ready(AiModelKind::task), std::nullopt);

  int published = 0;
  // Connected after the scan, so the count covers what select() publishes and not the loading.
  QObject::connect(&notifier, &StateNotifier::stateChanged, [&] { ++published; });
  test::await(notifier.select(AiModel::qwen06b));
  EXPECT_EQ(published, 1);
  EXPECT_EQ(notifier.state().ready(AiModelKind::task), AiModel::qwen06b);
  EXPECT_EQ(ai.storage->getString("ai_model"), "qwen06b");

  // This replaces the earlier choice: qwen06b is still on disk, yet nothing is ready, because
  // readiness follows the selected model.
  test::await(notifier.select(AiModel::qwen17b));
  EXPECT_EQ(notifier.state().ready(AiModelKind::task), std::nullopt) << "chosen but not downloaded";
}

TEST(AiModelsNotifierTest, SpeechModelsWithoutTheirRuntimeAreNotSupportedAndNeverReady) {
  Service ai;
  QTemporaryDir noRuntime;
  AiService::Options options = ai.models.options();
  options.speechRuntimeFolder = noRuntime.path();
  // Shares the preferences and model cache of ai, so files installed through ai.models are seen
  // here; only the runtime folder, an empty one, differs.
  AiService service(ai.storage, options);
  ai.models.installFile(aiModelInfo(AiModel::parakeetTdt).modelUri, "model");
  ai.models.installFile(*aiModelInfo(AiModel::parakeetTdt).tokenizerUri, "tokenizer");
  test::await(service.setSelectedModel(AiModelKind::speech, AiModel::parakeetTdt));

  AiModelsNotifier notifier(service);
  test::await(notifier.loaded());
  const std::set<AiModel> liteRt{AiModel::whisperTiny, AiModel::moonshineTiny, AiModel::parakeetCtc,
                                 AiModel::parakeetTdt};
  EXPECT_EQ(notifier.state().unsupported, liteRt);
  EXPECT_TRUE(notifier.state().downloaded.contains(AiModel::parakeetTdt));
  EXPECT_EQ(notifier.state().ready(AiModelKind::speech), std::nullopt);
  EXPECT_EQ(ai.storage->getString("ai_speech_model"), "parakeetTdt") << "kept for a build that can run it";
  EXPECT_EQ(notifier.state().recommended(AiModelKind::speech), AiModel::qwenAsr06b) << "the best that runs here";
  EXPECT_EQ(notifier.state().recommended(AiModelKind::task), AiModel::qwen17b);
  EXPECT_FALSE(test::errorOf(notifier.select(AiModel::whisperTiny)).empty());
  // The stored choice is left out of the state while its preference stays, unlike a choice whose
  // files are gone.
  EXPECT_FALSE(notifier.state().selected.contains(AiModelKind::speech));

  // Downloaded, it still does not become the kind's choice.
  ai.models.installFile(aiModelInfo(AiModel::whisperTiny).modelUri, "model");
  ai.models.installFile(*aiModelInfo(AiModel::whisperTiny).tokenizerUri, "tokenizer");
  test::await(notifier.download(AiModel::whisperTiny));
  EXPECT_TRUE(notifier.state().downloaded.contains(AiModel::whisperTiny));
  EXPECT_FALSE(notifier.state().selected.contains(AiModelKind::speech));
}

TEST(AiModelsNotifierTest, WithTheSpeechRuntimeEveryModelIsSupportedAndTheCatalogueRecommends) {
  Service ai;
  AiModelsNotifier notifier(ai.service);
  test::await(notifier.loaded());
  EXPECT_TRUE(notifier.state().unsupported.empty());
  EXPECT_EQ(notifier.state().recommended(AiModelKind::speech), AiModel::parakeetTdt);
  // No file was installed, so selected records a choice regardless of download.
  test::await(notifier.select(AiModel::parakeetTdt));
  EXPECT_EQ(notifier.state().selected.at(AiModelKind::speech), AiModel::parakeetTdt);
}

}  // namespace
