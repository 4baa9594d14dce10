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
    bool preferenceKept;
  };
  const Case cases[] = {
      {"downloaded and selected", true, true, AiModel::qwen06b, true},
      {"downloaded, nothing selected", true, false, std::nullopt, false},
      {"selected, files gone", false, true, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Service ai;
    if (c.downloaded) ai.models.installModelFile(AiModel::qwen06b);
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
  EXPECT_EQ(notifier.state().ready(AiModelKind::task), std::nullopt);

  int published = 0;
  QObject::connect(&notifier, &StateNotifier::stateChanged, [&] { ++published; });
  test::await(notifier.select(AiModel::qwen06b));
  EXPECT_EQ(published, 1);
  EXPECT_EQ(notifier.state().ready(AiModelKind::task), AiModel::qwen06b);
  EXPECT_EQ(ai.storage->getString("ai_model"), "qwen06b");

  test::await(notifier.select(AiModel::qwen17b));
  EXPECT_EQ(notifier.state().ready(AiModelKind::task), std::nullopt) << "chosen but not downloaded";
}

}  // namespace
