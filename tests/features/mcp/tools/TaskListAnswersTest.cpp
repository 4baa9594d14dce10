#include <gtest/gtest.h>

#include "features/mcp/protocol/JsonText.h"
#include "features/mcp/tools/TaskListAnswers.h"

using namespace vellora;

namespace {

std::string textOf(const std::optional<McpToolResult>& answer) { return answer ? answer->text : "(none)"; }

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

TEST(TaskListAnswersTest, AKeptAnswerCarriesItsTextQuotedAsTheResponseWouldQuoteIt) {
  TaskListAnswers answers;
  McpToolResult answer = McpToolResult::okText(R"([{"title":"Say \"hi\"\n","note":"caf)"
                                               "\xC3\xA9"
                                               R"("}])");
  answers.store(1, "1||", answer);
  std::string quoted;
  JsonText::appendString(quoted, answer.text);
  ASSERT_TRUE(answer.quotedText);
  EXPECT_EQ(*answer.quotedText, quoted);
  const auto found = answers.find(1, "1||");
  ASSERT_TRUE(found && found->quotedText);
  EXPECT_EQ(*found->quotedText, quoted);
  EXPECT_EQ(*found, answer);
}

TEST(TaskListAnswersTest, HugeAnswersAndErrorsAreNotKept) {
  TaskListAnswers answers;
  McpToolResult huge = McpToolResult::okText(std::string(TaskListAnswers::kMaxAnswerBytes + 1, 'x'));
  answers.store(1, "big", huge);
  EXPECT_EQ(textOf(answers.find(1, "big")), "(none)");
  EXPECT_FALSE(huge.quotedText);
  McpToolResult error = McpToolResult::error("Tool execution failed.");
  answers.store(1, "error", error);
  EXPECT_EQ(textOf(answers.find(1, "error")), "(none)");
}

}  // namespace
