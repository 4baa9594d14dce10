#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AiTestModels.h"
#include "AnswerShape.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"

using namespace vellora;

// A random model under the schema's grammar either answers with an object of exactly the schema's shape or
// fails with a clear message; it never hands back half an answer.
namespace {

const QStringList kStatuses{QStringLiteral("Pending"), QStringLiteral("In Progress"), QStringLiteral("Completed")};
const QStringList kClearErrors{QStringLiteral("The model's answer was cut off before it was complete"),
                               QStringLiteral("The model produced text that is not valid UTF-8")};

class AiAnswerFormatTest : public ::testing::Test {
 protected:
  std::unique_ptr<AiService> service(std::uint32_t seed) {
    return std::make_unique<AiService>(storage_, models_.options(seed));
  }

  QTemporaryDir prefs_;
  test::AiTestModels models_;
  std::shared_ptr<LocaleStorageImpl> storage_ =
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs_.filePath("prefs.json")));
};

}  // namespace

TEST_F(AiAnswerFormatTest, PhraseAnswersFollowTheTaskSchema) {
  // Phrase parsing samples greedily, so the variety comes from the weights.
  const AiModel models[] = {AiModel::qwen06b,    AiModel::qwen17b,  AiModel::gemma3_1b,
                            AiModel::llama32_1b, AiModel::phi4mini, AiModel::smollm3_3b};
  int answered = 0;
  std::uint32_t weights = 1;
  for (AiModel model : models) models_.installModelFile(model, weights++);
  const auto ai = service(1);
  for (AiModel model : models) {
    const QStringList& statuses = model == AiModel::phi4mini ? QStringList() : kStatuses;
    try {
      const auto task = test::await(ai->generateTaskObject(QStringLiteral("завтра в 9 созвон"), model, statuses));
      EXPECT_EQ(test::taskObjectProblems(task, statuses), "") << task.dump();
      ++answered;
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(kClearErrors.contains(QString::fromUtf8(error.what()))) << error.what();
    }
  }
  EXPECT_GE(answered, 3);
}

TEST_F(AiAnswerFormatTest, ChatAnswersFollowTheChatSchema) {
  models_.installModelFile(AiModel::qwen06b, 4);
  int answered = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const auto ai = service(seed);
    try {
      const auto answer = test::await(ai->generateChatObject(
          {{AiMessageRole::user, QStringLiteral("запланируй на завтра зал и созвон")}}, AiModel::qwen06b, kStatuses));
      EXPECT_EQ(test::chatAnswerProblems(answer, kStatuses), "") << answer.dump();
      ++answered;
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(kClearErrors.contains(QString::fromUtf8(error.what()))) << error.what();
    }
  }
  EXPECT_GE(answered, 4);
}
