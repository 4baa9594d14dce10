#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TinyModelWriter.h"
#include "features/ai/data/AiPrompts.h"
#include "features/ai/data/LlamaEngine.h"

using namespace vellora;

namespace {

class LlamaEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    path_ = dir_->filePath(QStringLiteral("tiny.gguf")).toStdString();
    test::writeTinyModel(QString::fromStdString(path_), {5});
  }
  static void TearDownTestSuite() { delete dir_; }

  void SetUp() override { engine_.loadModel(path_); }

  static GenerationSettings sampling(std::uint32_t seed, int maxTokens = 64) {
    GenerationSettings settings;
    settings.maxTokens = maxTokens;
    settings.temperature = 0.8F;
    settings.seed = seed;
    return settings;
  }

  static inline QTemporaryDir* dir_ = nullptr;
  static inline std::string path_;
  LlamaEngine engine_{{2048, 999, 1}};
  const std::function<bool()> never_ = [] { return false; };
};

std::vector<EngineMessage> longConversation(int messages, int length) {
  std::vector<EngineMessage> conversation{{"system", "You are terse."}};
  for (int i = 0; i < messages; ++i) {
    conversation.push_back({i % 2 == 0 ? "user" : "assistant", std::to_string(i) + std::string(length, 'q')});
  }
  return conversation;
}

}  // namespace

TEST_F(LlamaEngineTest, TheSameSeedGivesTheSameAnswer) {
  const std::vector<EngineMessage> messages{{"user", "hello"}};
  const std::string grammar = LlamaEngine::grammarForSchema(taskSchema({}).dump());
  const GenerationResult first = engine_.generate(messages, grammar, sampling(11, 256), never_);
  const GenerationResult again = engine_.generate(messages, grammar, sampling(11, 256), never_);
  EXPECT_EQ(first.text, again.text);
  EXPECT_GT(first.tokens, 0);
  const GenerationResult free = engine_.generate(messages, {}, sampling(11), never_);
  EXPECT_EQ(free.text, engine_.generate(messages, {}, sampling(11), never_).text);
}

TEST_F(LlamaEngineTest, AStopRequestEndsTheGeneration) {
  int polls = 0;
  const std::function<bool()> stopAfterThree = [&polls] { return ++polls > 3; };
  EXPECT_THROW(engine_.generate({{"user", "hello"}}, {}, sampling(1, 500), stopAfterThree), GenerationStopped);
  EXPECT_TRUE(engine_.isLoaded());
}

TEST_F(LlamaEngineTest, FittingDropsTheOldestTurnsAndKeepsTheSystemPrompt) {
  const std::vector<EngineMessage> conversation = longConversation(41, 200);
  ASSERT_GT(engine_.promptTokenCount(conversation), 2048);
  const std::vector<EngineMessage> fitted = engine_.fitToContext(conversation, 1, 768);

  EXPECT_LE(engine_.promptTokenCount(fitted) + 768, 2048);
  EXPECT_LT(fitted.size(), conversation.size());
  EXPECT_GE(fitted.size(), 3U);
  EXPECT_EQ(fitted.front().content, "You are terse.");
  EXPECT_EQ(fitted[1].role, "user");
  EXPECT_EQ(fitted.back().content, conversation.back().content);
  // The kept turns are the newest ones, in their order.
  for (std::size_t i = 1; i < fitted.size(); ++i) {
    EXPECT_EQ(fitted[i].content, conversation[conversation.size() - fitted.size() + i].content);
  }
  // As much as fits is kept: the conversation from the user's turn before the first kept one does not fit.
  std::vector<EngineMessage> oneTurnMore = fitted;
  const std::size_t firstKept = conversation.size() - fitted.size() + 1;
  oneTurnMore.insert(oneTurnMore.begin() + 1, conversation.begin() + static_cast<std::ptrdiff_t>(firstKept - 2),
                     conversation.begin() + static_cast<std::ptrdiff_t>(firstKept));
  EXPECT_GT(engine_.promptTokenCount(oneTurnMore) + 768, 2048);
  const std::vector<EngineMessage> shortOne = longConversation(3, 10);
  EXPECT_EQ(engine_.fitToContext(shortOne, 1, 768).size(), shortOne.size());
}

TEST_F(LlamaEngineTest, AMessageThatCannotFitIsAClearError) {
  const std::vector<EngineMessage> huge{{"user", std::string(5000, 'q')}};
  try {
    (void)engine_.fitToContext(huge, 0, 1024);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "The message is too long for the model's context");
  }
  EXPECT_THROW(engine_.generate(huge, {}, sampling(1), never_), std::runtime_error);
}

TEST(LlamaEngineLoading, AMissingFileIsTheBindingsError) {
  LlamaEngine engine({2048, 999, 1});
  EXPECT_THROW(engine.loadModel("/no/such/model.gguf"), std::runtime_error);
  EXPECT_FALSE(engine.isLoaded());
  EXPECT_THROW(engine.generate({{"user", "hi"}}, {}, {}, [] { return false; }), std::runtime_error);
}
