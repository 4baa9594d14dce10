#include <gtest/gtest.h>

#include "features/mcp/protocol/JsonRpc.h"
#include "features/mcp/tools/TaskListAnswers.h"

using namespace vellora;

namespace {

// What a find gives: the text of the kept response, "(none)" when nothing is kept.
std::string textOf(const std::optional<McpToolResult>& answer) {
  if (!answer) return "(none)";
  const auto response = nlohmann::json::parse(JsonRpc::responseAroundId(0, answer->afterId).toStdString());
  return response["result"]["content"][0]["text"].get<std::string>();
}

void store(TaskListAnswers& answers, std::uint64_t version, const std::string& key, const std::string& text) {
  McpToolResult answer = McpToolResult::okText(text);
  answers.store(version, key, answer);
}

TEST(TaskListAnswersTest, AnAnswerHoldsOnlyUnderTheVersionItWasReadUnder) {
  TaskListAnswers answers;
  store(answers, 3, "1||", "[a]");
  EXPECT_EQ(textOf(answers.find(3, "1||")), "[a]");
  EXPECT_EQ(textOf(answers.find(3, "2||")), "(none)");
  // A read that started before a write and finishes after it must not be kept under the newer version.
  EXPECT_EQ(textOf(answers.find(4, "1||")), "(none)");
  store(answers, 3, "1||", "[stale]");
  EXPECT_EQ(textOf(answers.find(4, "1||")), "(none)");
  store(answers, 4, "1||", "[b]");
  EXPECT_EQ(textOf(answers.find(4, "1||")), "[b]");
}

TEST(TaskListAnswersTest, EachKeyHasAVersionOfItsOwn) {
  TaskListAnswers answers;
  store(answers, 3, "1||", "[a]");
  store(answers, 7, "2||", "[b]");
  EXPECT_EQ(textOf(answers.find(3, "1||")), "[a]") << "a newer answer of another key leaves this one";
  store(answers, 6, "2||", "[older]");
  EXPECT_EQ(textOf(answers.find(7, "2||")), "[b]") << "a read that ended late does not replace a newer answer";
}

TEST(TaskListAnswersTest, AKeptAnswerIsTheBytesOfItsResponseAfterTheId) {
  TaskListAnswers answers;
  const std::string text = R"([{"title":"Say \"hi\"\n","note":"caf)"
                           "\xC3\xA9"
                           R"("}])";
  McpToolResult answer = McpToolResult::okText(text);
  answers.store(1, "1||", answer);
  const QByteArray expected = JsonRpc::textResultAfterId(text, false);
  EXPECT_EQ(answer.afterId, expected) << "the answer that was read is written from the same bytes";
  EXPECT_TRUE(answer.text.empty());
  const auto found = answers.find(1, "1||");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->afterId, expected);
  EXPECT_TRUE(found->text.empty()) << "a hit copies no text";
  EXPECT_FALSE(found->isError);
}

TEST(TaskListAnswersTest, KeptAnswersStayWithinTheirBounds) {
  TaskListAnswers answers;
  // Answers of a megabyte each: the byte bound, not the count, decides.
  const std::string megabyte(1024 * 1024, 'x');
  for (std::size_t i = 0; i < 2 * TaskListAnswers::kMaxKeptBytes / megabyte.size(); ++i) {
    store(answers, 1, "key " + std::to_string(i), megabyte);
    EXPECT_LE(answers.keptBytes(), TaskListAnswers::kMaxKeptBytes);
    EXPECT_TRUE(answers.find(1, "key " + std::to_string(i))) << "the newest answer is kept";
  }
  // Small answers: the count decides.
  TaskListAnswers small;
  for (std::size_t i = 0; i < 2 * TaskListAnswers::kMaxEntries; ++i) store(small, 1, std::to_string(i), "[]");
  std::size_t kept = 0;
  for (std::size_t i = 0; i < 2 * TaskListAnswers::kMaxEntries; ++i) kept += small.find(1, std::to_string(i)) ? 1 : 0;
  EXPECT_LE(kept, TaskListAnswers::kMaxEntries);
  EXPECT_TRUE(small.find(1, std::to_string(2 * TaskListAnswers::kMaxEntries - 1)));
  // A newer answer of a key takes the place of the older one in the count.
  TaskListAnswers replaced;
  store(replaced, 1, "k", megabyte);
  store(replaced, 2, "k", "[]");
  EXPECT_EQ(replaced.keptBytes(), static_cast<std::size_t>(JsonRpc::textResultAfterId("[]", false).size()));
}

TEST(TaskListAnswersTest, HugeAnswersAndErrorsAreNotKept) {
  TaskListAnswers answers;
  McpToolResult huge = McpToolResult::okText(std::string(TaskListAnswers::kMaxAnswerBytes + 1, 'x'));
  answers.store(1, "big", huge);
  EXPECT_EQ(textOf(answers.find(1, "big")), "(none)");
  EXPECT_EQ(answers.keptBytes(), 0u);
  // Still answered from bytes written ahead, so that the endpoint does not escape megabytes.
  EXPECT_EQ(huge.afterId, JsonRpc::textResultAfterId(std::string(TaskListAnswers::kMaxAnswerBytes + 1, 'x'), false));
  McpToolResult error = McpToolResult::error("Tool execution failed.");
  answers.store(1, "error", error);
  EXPECT_EQ(textOf(answers.find(1, "error")), "(none)");
  EXPECT_EQ(error.text, "Tool execution failed.");
  EXPECT_TRUE(error.afterId.isEmpty());
}

}  // namespace
