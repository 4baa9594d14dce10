#include <gtest/gtest.h>

#include "features/mcp/tools/TaskListAnswers.h"

using namespace vellora;

namespace {

std::shared_ptr<const std::string> text(const char* value) { return std::make_shared<const std::string>(value); }

TEST(TaskListAnswersTest, AnAnswerHoldsOnlyUnderTheVersionItWasReadUnder) {
  TaskListAnswers answers;
  answers.store(3, "1||", text("[a]"));
  EXPECT_EQ(*answers.find(3, "1||"), "[a]");
  EXPECT_EQ(answers.find(3, "2||"), nullptr);
  // A read that started before a write and finishes after it must not be kept under the newer version.
  EXPECT_EQ(answers.find(4, "1||"), nullptr);
  answers.store(3, "1||", text("[stale]"));
  EXPECT_EQ(answers.find(4, "1||"), nullptr);
  answers.store(4, "1||", text("[b]"));
  EXPECT_EQ(*answers.find(4, "1||"), "[b]");
}

TEST(TaskListAnswersTest, HugeAnswersAreNotKept) {
  TaskListAnswers answers;
  answers.store(1, "big", std::make_shared<const std::string>(TaskListAnswers::kMaxAnswerBytes + 1, 'x'));
  EXPECT_EQ(answers.find(1, "big"), nullptr);
}

}  // namespace
