#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellora {

// One message of a prompt as the chat template sees it ("system", "user" or "assistant").
struct EngineMessage {
  std::string role;
  std::string content;
};

// Sampling of one generation.
struct GenerationSettings {
  int maxTokens = 256;
  float temperature = 0.0F;  // 0 always takes the most likely token
  int topK = 40;
  float topP = 0.9F;
  float minP = 0.0F;
  float repeatPenalty = 1.1F;
  std::optional<std::uint32_t> seed;  // none: a new random seed every time
};

// Load settings of every model.
struct EngineLoadSettings {
  int contextLength = 2048;
  int gpuLayers = 999;  // every layer goes to a GPU when a GPU back end is present
  int threads = 0;      // 0: chosen before each generation from the cores this process may run on and their load
};

// Thrown when a generation was stopped because the model is about to be unloaded or replaced.
class GenerationStopped : public std::runtime_error {
 public:
  GenerationStopped() : std::runtime_error("The model stopped generating because it was unloaded") {}
};

// Thrown when a prompt and its answer's budget do not fit the context, however many older messages are left out.
class ContextOverflow : public std::runtime_error {
 public:
  ContextOverflow() : std::runtime_error("The message is too long for the model's context") {}
};

// How a generation ended.
struct GenerationResult {
  std::string text;         // the full answer, thinking removed
  bool reachedEnd = false;  // ended with an end-of-generation token rather than the token budget
  int tokens = 0;           // tokens generated
};

// The llama.cpp engine with at most one model (and its optional multimodal projector) loaded. Not thread-safe:
// the AI service calls it from its one worker thread only.
class LlamaEngine {
 public:
  explicit LlamaEngine(EngineLoadSettings settings = {});
  ~LlamaEngine();
  LlamaEngine(const LlamaEngine&) = delete;
  LlamaEngine& operator=(const LlamaEngine&) = delete;

  // Loads a GGUF model file, replacing the loaded one. Throws std::runtime_error when the file cannot be loaded.
  void loadModel(const std::string& path);
  // Loads the multimodal projector of the loaded model.
  void loadProjector(const std::string& path);
  void unload();
  [[nodiscard]] bool isLoaded() const;
  // The threads of the last load or generation.
  [[nodiscard]] int threadCount() const;

  // Number of prompt tokens of `messages` framed by the model's chat template, with the assistant's turn opened.
  [[nodiscard]] int promptTokenCount(const std::vector<EngineMessage>& messages) const;
  // Drops the oldest messages after the first `keepLeading` until the prompt and `answerBudget` tokens fit the
  // context; the kept conversation never starts with an assistant message. Throws ContextOverflow when even the
  // last message does not fit.
  [[nodiscard]] std::vector<EngineMessage> fitToContext(std::vector<EngineMessage> messages, std::size_t keepLeading,
                                                        int answerBudget) const;

  // Generates an answer. With a grammar (GBNF) the answer follows it. `onText` receives every piece of shown
  // text as it is produced. `stopRequested` is polled between tokens; when it answers true the generation
  // throws GenerationStopped. Throws std::runtime_error on ill-formed UTF-8 and llama.cpp failures.
  GenerationResult generate(const std::vector<EngineMessage>& messages, const std::string& grammar,
                            const GenerationSettings& settings, const std::function<bool()>& stopRequested,
                            const std::function<void(const std::string&)>& onText = {});

  // Transcribes an audio file through the loaded projector (greedy, at most `maxTokens`).
  std::string transcribe(const std::string& audioPath, int maxTokens, const std::function<bool()>& stopRequested);

  // The GBNF grammar of a JSON schema (llama.cpp's converter).
  static std::string grammarForSchema(const std::string& schemaJson);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace vellora
