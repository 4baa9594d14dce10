#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AiTestModels.h"
#include "AnswerShape.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ModelTaskParser.h"

using namespace vellora;

// A random model under the schema's grammar either answers with an object of exactly the schema's shape or
// fails with a clear message; it never hands back half an answer.
namespace {

const QStringList kStatuses{QStringLiteral("Pending"), QStringLiteral("In Progress"), QStringLiteral("Completed")};
const QStringList kClearErrors{QStringLiteral("The model's answer was cut off before it was complete"),
                               QStringLiteral("The model produced text that is not valid UTF-8")};

const QDateTime kNow(QDate(2026, 7, 30), QTime(21, 5), Qt::LocalTime);
const QDateTime kDefaultStart(QDate(2026, 7, 30), QTime(13, 0), Qt::LocalTime);

std::vector<TodoStatusData> statusRows(const QStringList& names) {
  std::vector<TodoStatusData> rows;
  for (const QString& name : names) {
    TodoStatusData row;
    row.id = 10 + static_cast<std::int64_t>(rows.size());
    row.name = name;
    rows.push_back(row);
  }
  return rows;
}

// What holds for every draft, whatever the model said: a start on one of the next seven days, whole minutes, an
// end after it, a status of the project or none, no negative lead, no description, and a JSON form that reads
// back as the same draft.
std::string draftProblems(const TaskDraft& draft, const std::vector<TodoStatusData>& statuses) {
  std::string problems;
  const qint64 days = kNow.date().daysTo(draft.startedAt().date());
  if (days < 0 || days > 6) problems += "start day; ";
  if (draft.startedAt().time().second() != 0) problems += "start seconds; ";
  if (!(draft.completedAt() > draft.startedAt())) problems += "end; ";
  if (draft.statusId() && (*draft.statusId() < 10 || *draft.statusId() >= 10 + std::ssize(statuses))) {
    problems += "status; ";
  }
  if (draft.notifyBefore() && draft.notifyBefore()->count() < 0) problems += "lead; ";
  if (draft.description()) problems += "description; ";
  const TaskDraft stored = TaskDraft::fromStored(nlohmann::ordered_json::parse(draft.toJson().dump()));
  if (!(stored == draft)) problems += "stored form; ";
  return problems;
}

class AiAnswerFormatTest : public ::testing::Test {
 protected:
  std::unique_ptr<AiService> service(std::uint32_t seed) {
    AiService::Options options = models_.options(seed);
    options.clock = [] { return kNow; };
    return std::make_unique<AiService>(storage_, options);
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

TEST_F(AiAnswerFormatTest, AParsedDraftIsTheSchemaAnswerTurnedIntoTimes) {
  const std::vector<TodoStatusData> statuses = statusRows(kStatuses);
  int drafted = 0;
  int cutOff = 0;
  // Weights 11 run the answer into the token budget; the others finish it.
  for (std::uint32_t weights : {11, 12, 13, 15}) {
    SCOPED_TRACE(weights);
    models_.installModelFile(AiModel::qwen06b, weights);
    const auto ai = service(1);
    const QString phrase = QStringLiteral("в пятницу с 14 до 16 подготовить отчёт, важно, напомни за час");
    // Greedy sampling: the same weights give the same answer, so the object seen here is the one parse used.
    QFuture<nlohmann::ordered_json> object = ai->generateTaskObject(phrase, AiModel::qwen06b, kStatuses);
    QFuture<TaskDraft> draft = ai->parse(phrase, AiModel::qwen06b, statuses, kDefaultStart);
    const QString draftError = QString::fromStdString(test::errorOf(draft));
    EXPECT_EQ(draftError, QString::fromStdString(test::errorOf(object)));
    if (!draftError.isEmpty()) {
      EXPECT_TRUE(kClearErrors.contains(draftError)) << draftError.toStdString();
      cutOff += draftError == kClearErrors.front() ? 1 : 0;
      continue;
    }
    EXPECT_EQ(test::taskObjectProblems(object.result(), kStatuses), "") << object.result().dump();
    EXPECT_EQ(draft.result(), parseModelTask(object.result(), statuses, kDefaultStart, kNow)) << object.result().dump();
    EXPECT_EQ(draftProblems(draft.result(), statuses), "") << object.result().dump();
    ++drafted;
  }
  EXPECT_GE(drafted, 2);
  EXPECT_GE(cutOff, 1);
}

TEST_F(AiAnswerFormatTest, ChatTurnsAreWholeOrAClearError) {
  models_.installModelFile(AiModel::qwen06b, 4);
  const std::vector<TodoStatusData> statuses = statusRows(kStatuses);
  int answered = 0;
  std::size_t proposals = 0;
  for (std::uint32_t seed = 21; seed <= 28; ++seed) {
    SCOPED_TRACE(seed);
    const auto ai = service(seed);
    QFuture<ChatTurn> turn = ai->chatTurn({{AiMessageRole::user, QStringLiteral("запланируй на завтра зал и созвон")}},
                                          AiModel::qwen06b, statuses);
    const QString error = QString::fromStdString(test::errorOf(turn));
    if (!error.isEmpty()) {
      EXPECT_TRUE(kClearErrors.contains(error)) << error.toStdString();
      continue;
    }
    EXPECT_EQ(turn.result().reply, turn.result().reply.trimmed());
    for (const TaskDraft& draft : turn.result().tasks) EXPECT_EQ(draftProblems(draft, statuses), "");
    proposals += turn.result().tasks.size();
    ++answered;
  }
  EXPECT_GE(answered, 4);
  EXPECT_GT(proposals, 0U);
}
