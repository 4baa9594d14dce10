#include <gtest/gtest.h>

#include <vector>

#include "features/ai/data/GeneratedTextFilter.h"

using namespace vellora;

namespace {

// Feeds the pieces in order; returns what was shown piece by piece (plus the flush), or the error.
std::vector<std::string> run(const std::vector<std::string>& pieces, std::string* error = nullptr) {
  GeneratedTextFilter filter;
  std::vector<std::string> shown;
  try {
    for (const std::string& piece : pieces) shown.push_back(filter.push(piece));
    shown.push_back(filter.finish());
  } catch (const std::runtime_error& e) {
    if (error != nullptr) *error = e.what();
  }
  return shown;
}

}  // namespace

TEST(GeneratedTextFilter, HoldsSplitUtf8SequencesUntilComplete) {
  // "ж" is D0 B6, "€" E2 82 AC, "😀" F0 9F 98 80.
  EXPECT_EQ(run({"a\xD0",
                 "\xB6"
                 "b"}),
            (std::vector<std::string>{"a",
                                      "\xD0\xB6"
                                      "b",
                                      ""}));
  EXPECT_EQ(run({"\xE2", "\x82", "\xAC"}), (std::vector<std::string>{"", "", "\xE2\x82\xAC", ""}));
  EXPECT_EQ(run({"\xF0\x9F", "\x98\x80!"}), (std::vector<std::string>{"", "\xF0\x9F\x98\x80!", ""}));
}

TEST(GeneratedTextFilter, RefusesIllFormedUtf8) {
  const std::vector<std::string> bad[] = {
      {"\xC0\xAF"},          // overlong "/"
      {"\xED\xA0\x80"},      // surrogate
      {"\xF4\x90\x80\x80"},  // past U+10FFFF
      {"ok", "\x80"},        // stray continuation byte
      {"\xD0", "A"},         // sequence broken by the next piece
      {"\xE2\x82"},          // stream ends inside a sequence
  };
  for (const auto& pieces : bad) {
    std::string error;
    run(pieces, &error);
    EXPECT_EQ(error, "The model produced text that is not valid UTF-8");
  }
  EXPECT_TRUE(isValidUtf8("plain ascii, кириллица, \xF0\x9F\x98\x80"));
  EXPECT_FALSE(isValidUtf8("\xFF"));
}

TEST(GeneratedTextFilter, DropsThinkingEvenWhenTagsAreSplit) {
  EXPECT_EQ(run({"<think>plan</think>\n\nAnswer"}), (std::vector<std::string>{"Answer", ""}));
  EXPECT_EQ(run({"<th", "ink>secret", " stuff</thi", "nk>", " Hi"}),
            (std::vector<std::string>{"", "", "", "", "Hi", ""}));
  EXPECT_EQ(run({"a <", "b"}), (std::vector<std::string>{"a ", "<b", ""}));  // a "<" that starts no tag
  EXPECT_EQ(run({"before<think>never closed"}), (std::vector<std::string>{"before", ""}));
  EXPECT_EQ(run({"ends with <thi"}), (std::vector<std::string>{"ends with ", "<thi"}));
}
