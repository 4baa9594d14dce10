#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "AiTestModels.h"
#include "TestHelpers.h"
#include "core/di/ProviderScope.h"
#include "core/storage/LocaleStorageImpl.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/ai/data/AiService.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/presentation/AiTaskInputModel.h"
#include "features/todo/notifiers/TodoStatusesNotifier.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

using namespace vellora;

namespace {

// The assistant's pane over a tiny task model in a cache of its own; the model is chosen unless a test says not.
class AiTaskInputModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    models.installModelFile(AiModel::qwen06b);
    scope.overrideWith(todoStatusesNotifierProvider, std::make_shared<TodoStatusesNotifier>(repository));
  }
  std::unique_ptr<AiTaskInputModel> open(bool chosen = true) {
    if (chosen) test::await(service.setSelectedModel(AiModelKind::task, AiModel::qwen06b));
    notifier = std::make_shared<AiModelsNotifier>(service);
    scope.overrideWith(aiModelsNotifier, notifier);
    auto input = std::make_unique<AiTaskInputModel>();
    input->setProperty("defaultStart", QDateTime(QDate(2026, 5, 3), QTime(9, 30)));
    input->setScope(scope);
    test::await(notifier->loaded());
    return input;
  }
  // Runs one parse of `phrase` to its end; true when it started.
  bool parseToEnd(AiTaskInputModel& input, const QString& phrase) {
    input.parse(phrase);
    if (!input.busy()) return false;
    EXPECT_TRUE(test::waitUntil([&] { return !input.busy(); }, 60000));
    return true;
  }

  QTemporaryDir prefs;
  test::AiTestModels models;
  std::shared_ptr<LocaleStorageImpl> storage =
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs.filePath("prefs.json")));
  AiService service{storage, models.options()};
  std::shared_ptr<AiModelsNotifier> notifier;
  test::ScriptedTodoRepository repository;
  ProviderScope scope;
};

TEST_F(AiTaskInputModelTest, AvailableOnlyWhileATaskModelIsReady) {
  const auto unchosen = open(false);
  EXPECT_FALSE(unchosen->available());
  EXPECT_FALSE(parseToEnd(*unchosen, "Call Peter tomorrow")) << "no model, no parse";

  QSignalSpy availability(unchosen.get(), &AiTaskInputModel::availableChanged);
  test::await(notifier->select(AiModel::qwen06b));
  EXPECT_TRUE(unchosen->available());
  EXPECT_GE(availability.count(), 1);
}

TEST_F(AiTaskInputModelTest, AParsedPhraseBecomesAProposalAndAFailureKeepsThePane) {
  const auto input = open();
  ASSERT_TRUE(input->available());
  QSignalSpy parsed(input.get(), &AiTaskInputModel::parsed);

  EXPECT_FALSE(parseToEnd(*input, "   ")) << "only spaces: nothing to parse";
  ASSERT_TRUE(parseToEnd(*input, "  Call Peter tomorrow at 10  "));
  ASSERT_EQ(parsed.count(), 1);
  const QVariantMap proposal = parsed.at(0).at(0).toMap();
  EXPECT_TRUE(proposal.contains("title"));
  EXPECT_TRUE(proposal.contains("startedAt"));
  EXPECT_EQ(input->failure(), AiTaskInputModel::Failure::None);

  // The files go while the state still names the model ready: the parse fails with a message, nothing handed over.
  // Depending on timing the missing file is found before parse() returns or after; either way it ends failed.
  test::await(service.deleteModel(AiModel::qwen06b));
  input->parse("Call Peter");
  ASSERT_TRUE(test::waitUntil([&] { return !input->busy(); }, 60000));
  EXPECT_EQ(input->failure(), AiTaskInputModel::Failure::Parse);
  EXPECT_EQ(parsed.count(), 1);
}

}  // namespace
