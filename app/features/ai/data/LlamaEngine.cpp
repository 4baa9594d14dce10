#include "features/ai/data/LlamaEngine.h"

#include <chat.h>
#include <json-schema-to-grammar.h>
#include <llama.h>
#include <mtmd-helper.h>
#include <mtmd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>

#include "features/ai/data/GeneratedTextFilter.h"
#include "features/ai/data/LlamaThreads.h"

namespace vellora {

namespace {

// llama.cpp reports progress and statistics on every load; only its errors matter to us.
void logErrorsOnly(ggml_log_level level, const char* text, void* /*userData*/) {
  if (level == GGML_LOG_LEVEL_ERROR) std::fputs(text, stderr);
}

void initialiseBackend() {
  static std::once_flag once;
  std::call_once(once, [] {
    llama_log_set(logErrorsOnly, nullptr);
    mtmd_helper_log_set(logErrorsOnly, nullptr);
    llama_backend_init();
  });
}

struct SamplerDeleter {
  void operator()(llama_sampler* sampler) const {
    if (sampler != nullptr) llama_sampler_free(sampler);
  }
};
using SamplerPtr = std::unique_ptr<llama_sampler, SamplerDeleter>;

struct ChunksDeleter {
  void operator()(mtmd_input_chunks* chunks) const { mtmd_input_chunks_free(chunks); }
};

// The sampler of one generation. The grammar is checked against the token the other samplers picked first and
// applied to the whole vocabulary only when it rejects that token: the same choice, far less work per token on a
// large vocabulary.
class TokenSampler {
 public:
  TokenSampler(const llama_model* model, const std::string& grammar, const GenerationSettings& settings)
      : vocab_(llama_model_get_vocab(model)), vocabSize_(llama_vocab_n_tokens(vocab_)) {
    if (!grammar.empty()) {
      grammar_.reset(llama_sampler_init_grammar(vocab_, grammar.c_str(), "root"));
      if (!grammar_) throw std::runtime_error("The answer format could not be turned into a grammar");
    }
    llama_sampler_chain_params params = llama_sampler_chain_default_params();
    params.no_perf = true;
    chain_.reset(llama_sampler_chain_init(params));
    // Top-k runs first so that the repeat penalty looks at 40 candidates instead of the whole vocabulary.
    llama_sampler_chain_add(chain_.get(), llama_sampler_init_top_k(settings.topK));
    llama_sampler_chain_add(chain_.get(),
                            llama_sampler_init_penalties(vocabSize_, 64, settings.repeatPenalty, 0.0F, 0.0F));
    if (settings.temperature <= 0.0F) {
      llama_sampler_chain_add(chain_.get(), llama_sampler_init_greedy());
    } else {
      llama_sampler_chain_add(chain_.get(), llama_sampler_init_top_p(settings.topP, 1));
      llama_sampler_chain_add(chain_.get(), llama_sampler_init_min_p(settings.minP, 1));
      llama_sampler_chain_add(chain_.get(), llama_sampler_init_temp(settings.temperature));
      const std::uint32_t seed = settings.seed.value_or(std::random_device{}());
      llama_sampler_chain_add(chain_.get(), llama_sampler_init_dist(seed));
    }
    candidates_.resize(static_cast<std::size_t>(vocabSize_));
  }

  llama_token sample(llama_context* ctx) {
    const float* logits = llama_get_logits_ith(ctx, -1);
    llama_token token = 0;
    if (!grammar_) {
      token = pick(logits, false);
    } else if (checkFirst()) {
      ++checked_;
      token = pick(logits, false);
      llama_token_data single{token, 1.0F, 0.0F};
      llama_token_data_array one{&single, 1, -1, false};
      llama_sampler_apply(grammar_.get(), &one);
      if (std::isinf(single.logit)) {
        ++rejected_;
        token = pick(logits, true);
      }
    } else {
      token = pick(logits, true);
    }
    if (grammar_) llama_sampler_accept(grammar_.get(), token);
    llama_sampler_accept(chain_.get(), token);
    return token;
  }

 private:
  llama_token pick(const float* logits, bool withGrammar) {
    for (llama_token id = 0; id < vocabSize_; ++id) {
      candidates_[static_cast<std::size_t>(id)] = {id, logits[id], 0.0F};
    }
    llama_token_data_array array{candidates_.data(), candidates_.size(), -1, false};
    if (withGrammar) llama_sampler_apply(grammar_.get(), &array);
    llama_sampler_apply(chain_.get(), &array);
    if (array.selected < 0 || static_cast<std::size_t>(array.selected) >= array.size) {
      throw std::runtime_error("The model could not choose a next token");
    }
    return array.data[array.selected].id;
  }

  // A model that mostly follows the grammar saves a full grammar pass per token; one that often strays would pay
  // for two passes, so after a few tokens it gets the grammar pass alone.
  [[nodiscard]] bool checkFirst() const { return 2 * rejected_ <= checked_ + 8; }

  const llama_vocab* vocab_;
  llama_token vocabSize_;
  int checked_ = 0;
  int rejected_ = 0;
  SamplerPtr grammar_;
  SamplerPtr chain_;
  std::vector<llama_token_data> candidates_;
};

// Qwen3-ASR answers "language <name><asr_text><transcript>".
std::string stripAsrPreamble(const std::string& text) {
  constexpr std::string_view marker = "<asr_text>";
  const std::size_t at = text.find(marker);
  return at == std::string::npos ? text : text.substr(at + marker.size());
}

}  // namespace

struct LlamaEngine::State {
  EngineLoadSettings settings;
  llama_model* model = nullptr;
  llama_context* ctx = nullptr;
  mtmd_context* mtmd = nullptr;
  common_chat_templates_ptr templates;
  const std::function<bool()>* stopRequested = nullptr;
  std::optional<CpuAvailability> cpus;  // only without an explicit thread count
  int threads = 1;                      // the count of the last load or generation

  // The thread count for work that starts now: the explicit setting, or what the allowed cores have free at the
  // moment (other programs may have taken some since the last generation).
  int chooseThreads() {
    if (settings.threads > 0) {
      threads = settings.threads;
    } else {
      if (!cpus) cpus.emplace();
      threads = chooseLlamaThreads(cpus->sample(), 0);
    }
    return threads;
  }

  // Sets the thread count of the generation about to start.
  void prepareThreads() {
    const int before = threads;
    if (chooseThreads() != before) llama_set_n_threads(ctx, threads, threads);
  }

  static bool abortCallback(void* data) {
    const auto* self = static_cast<State*>(data);
    return self->stopRequested != nullptr && *self->stopRequested && (*self->stopRequested)();
  }

  void requireModel() const {
    if (model == nullptr || ctx == nullptr) throw std::runtime_error("No model is loaded");
  }

  std::string render(const std::vector<EngineMessage>& messages) const {
    if (templates) {
      try {
        common_chat_templates_inputs inputs;
        for (const EngineMessage& message : messages) {
          common_chat_msg chatMessage;
          chatMessage.role = message.role;
          chatMessage.content = message.content;
          inputs.messages.push_back(std::move(chatMessage));
        }
        inputs.add_generation_prompt = true;
        inputs.use_jinja = true;
        inputs.enable_thinking = false;
        return common_chat_templates_apply(templates.get(), inputs).prompt;
      } catch (const std::exception&) {
        // Fall through to llama.cpp's built-in templates, which know most models by their template's shape.
      }
    }
    std::vector<llama_chat_message> chat;
    chat.reserve(messages.size());
    for (const EngineMessage& message : messages) chat.push_back({message.role.c_str(), message.content.c_str()});
    const char* builtIn = llama_model_chat_template(model, nullptr);
    if (builtIn == nullptr) throw std::runtime_error("The model has no chat template");
    std::vector<char> buffer(4096);
    int length = llama_chat_apply_template(builtIn, chat.data(), chat.size(), true, buffer.data(),
                                           static_cast<int>(buffer.size()));
    if (length > static_cast<int>(buffer.size())) {
      buffer.resize(static_cast<std::size_t>(length));
      length = llama_chat_apply_template(builtIn, chat.data(), chat.size(), true, buffer.data(),
                                         static_cast<int>(buffer.size()));
    }
    if (length < 0) throw std::runtime_error("The model's chat template is not supported");
    return {buffer.data(), static_cast<std::size_t>(length)};
  }

  std::vector<llama_token> tokenize(const std::string& text) const {
    const llama_vocab* vocab = llama_model_get_vocab(model);
    const auto length = static_cast<int32_t>(text.size());
    int n = -llama_tokenize(vocab, text.data(), length, nullptr, 0, true, true);
    std::vector<llama_token> tokens(static_cast<std::size_t>(std::max(n, 0)));
    n = llama_tokenize(vocab, text.data(), length, tokens.data(), static_cast<int32_t>(tokens.size()), true, true);
    if (n < 0) throw std::runtime_error("The prompt could not be tokenized");
    tokens.resize(static_cast<std::size_t>(n));
    return tokens;
  }

  std::string piece(llama_token token) const {
    const llama_vocab* vocab = llama_model_get_vocab(model);
    char buffer[256];
    int n = llama_token_to_piece(vocab, token, buffer, sizeof(buffer), 0, false);
    if (n >= 0) return {buffer, static_cast<std::size_t>(n)};
    std::string large(static_cast<std::size_t>(-n), '\0');
    n = llama_token_to_piece(vocab, token, large.data(), static_cast<int32_t>(large.size()), 0, false);
    return large.substr(0, static_cast<std::size_t>(std::max(n, 0)));
  }

  void checkDecode(int32_t status) const {
    if (status == 2 && stopRequested != nullptr && (*stopRequested)()) throw GenerationStopped();
    if (status != 0)
      throw std::runtime_error("The model failed to process the text (llama_decode " + std::to_string(status) + ")");
  }

  // Samples until an end-of-generation token or the budget; every shown piece goes to onText.
  GenerationResult run(TokenSampler& sampler, int maxTokens, const std::function<bool()>& stop,
                       const std::function<void(const std::string&)>& onText) {
    const llama_vocab* vocab = llama_model_get_vocab(model);
    GeneratedTextFilter filter;
    GenerationResult result;
    for (int i = 0; i < maxTokens; ++i) {
      if (stop && stop()) throw GenerationStopped();
      llama_token token = sampler.sample(ctx);
      if (llama_vocab_is_eog(vocab, token)) {
        result.reachedEnd = true;
        break;
      }
      ++result.tokens;
      const std::string shown = filter.push(piece(token));
      if (!shown.empty()) {
        result.text += shown;
        if (onText) onText(shown);
      }
      checkDecode(llama_decode(ctx, llama_batch_get_one(&token, 1)));
    }
    const std::string rest = filter.finish();
    if (!rest.empty()) {
      result.text += rest;
      if (onText) onText(rest);
    }
    return result;
  }
};

namespace {

// Lets the abort callback of llama_decode see the running generation's stop check, for as long as it runs.
class StopScope {
 public:
  StopScope(LlamaEngine::State& state, const std::function<bool()>& stopRequested) : state_(state) {
    state_.stopRequested = &stopRequested;
  }
  ~StopScope() {
    state_.stopRequested = nullptr;
    // Our own generation kept the cores busy; the next thread count looks only at what came after it.
    if (state_.cpus) state_.cpus->restart();
  }
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;

 private:
  LlamaEngine::State& state_;
};

}  // namespace

LlamaEngine::LlamaEngine(EngineLoadSettings settings) : state_(std::make_unique<State>()) {
  initialiseBackend();
  state_->settings = settings;
}

LlamaEngine::~LlamaEngine() { unload(); }

void LlamaEngine::loadModel(const std::string& path) {
  unload();
  llama_model_params modelParams = llama_model_default_params();
  modelParams.n_gpu_layers = state_->settings.gpuLayers;
  llama_model* model = llama_model_load_from_file(path.c_str(), modelParams);
  if (model == nullptr) throw std::runtime_error("Failed to load the model file " + path);

  llama_context_params contextParams = llama_context_default_params();
  contextParams.n_ctx = static_cast<uint32_t>(state_->settings.contextLength);
  contextParams.n_batch = static_cast<uint32_t>(state_->settings.contextLength);
  contextParams.n_threads = state_->chooseThreads();
  contextParams.n_threads_batch = contextParams.n_threads;
  contextParams.no_perf = true;
  contextParams.abort_callback = &State::abortCallback;
  contextParams.abort_callback_data = state_.get();
  llama_context* ctx = llama_init_from_model(model, contextParams);
  if (ctx == nullptr) {
    llama_model_free(model);
    throw std::runtime_error("Failed to create a context for the model file " + path);
  }
  state_->model = model;
  state_->ctx = ctx;
  try {
    state_->templates = common_chat_templates_init(model, "");
  } catch (const std::exception&) {
    state_->templates.reset();  // render() falls back to the built-in templates
  }
}

void LlamaEngine::loadProjector(const std::string& path) {
  state_->requireModel();
  if (state_->mtmd != nullptr) {
    mtmd_free(state_->mtmd);
    state_->mtmd = nullptr;
  }
  mtmd_context_params params = mtmd_context_params_default();
  params.use_gpu = state_->settings.gpuLayers > 0;
  params.n_threads = state_->chooseThreads();
  params.print_timings = false;
  params.warmup = false;
  state_->mtmd = mtmd_init_from_file(path.c_str(), state_->model, params);
  if (state_->mtmd == nullptr) throw std::runtime_error("Failed to load the projector file " + path);
}

void LlamaEngine::unload() {
  if (state_->mtmd != nullptr) mtmd_free(state_->mtmd);
  if (state_->ctx != nullptr) llama_free(state_->ctx);
  if (state_->model != nullptr) llama_model_free(state_->model);
  state_->templates.reset();
  state_->mtmd = nullptr;
  state_->ctx = nullptr;
  state_->model = nullptr;
}

bool LlamaEngine::isLoaded() const { return state_->model != nullptr; }

int LlamaEngine::threadCount() const { return state_->threads; }

int LlamaEngine::promptTokenCount(const std::vector<EngineMessage>& messages) const {
  state_->requireModel();
  return static_cast<int>(state_->tokenize(state_->render(messages)).size());
}

std::vector<EngineMessage> LlamaEngine::fitToContext(std::vector<EngineMessage> messages, std::size_t keepLeading,
                                                     int answerBudget) const {
  const int limit = state_->settings.contextLength - answerBudget;
  if (promptTokenCount(messages) <= limit) return messages;
  const auto keptFrom = [&messages, keepLeading](std::size_t first) {
    std::vector<EngineMessage> kept(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(keepLeading));
    kept.insert(kept.end(), messages.begin() + static_cast<std::ptrdiff_t>(first), messages.end());
    return kept;
  };
  const auto fits = [&](std::size_t first) { return promptTokenCount(keptFrom(first)) <= limit; };
  const std::size_t last = messages.size() - 1;
  if (messages.size() <= keepLeading + 1 || !fits(last)) {
    throw ContextOverflow();
  }
  // The prompt shrinks as older messages go, so the first message to keep is found by bisection: a long chat
  // costs a few tokenizations, not one per dropped message.
  std::size_t low = keepLeading + 1;
  std::size_t high = last;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (fits(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  // Chat templates expect the conversation to open with the user.
  while (low < last && messages[low].role == "assistant") ++low;
  return keptFrom(low);
}

GenerationResult LlamaEngine::generate(const std::vector<EngineMessage>& messages, const std::string& grammar,
                                       const GenerationSettings& settings, const std::function<bool()>& stopRequested,
                                       const std::function<void(const std::string&)>& onText) {
  state_->requireModel();
  std::vector<llama_token> prompt = state_->tokenize(state_->render(messages));
  if (static_cast<int>(prompt.size()) + settings.maxTokens > state_->settings.contextLength) {
    throw ContextOverflow();
  }
  TokenSampler sampler(state_->model, grammar, settings);
  state_->prepareThreads();
  const StopScope stopScope(*state_, stopRequested);

  llama_memory_clear(llama_get_memory(state_->ctx), true);
  if (stopRequested && stopRequested()) throw GenerationStopped();
  state_->checkDecode(
      llama_decode(state_->ctx, llama_batch_get_one(prompt.data(), static_cast<int32_t>(prompt.size()))));
  return state_->run(sampler, settings.maxTokens, stopRequested, onText);
}

std::string LlamaEngine::transcribe(const std::string& audioPath, int maxTokens,
                                    const std::function<bool()>& stopRequested) {
  state_->requireModel();
  if (state_->mtmd == nullptr || !mtmd_support_audio(state_->mtmd)) {
    throw std::runtime_error("The loaded model has no audio projector");
  }
  mtmd_helper_bitmap_wrapper audio =
      mtmd_helper_bitmap_init_from_file(state_->mtmd, audioPath.c_str(), false, mtmd_helper_init_opt_default());
  if (audio.bitmap == nullptr) throw std::runtime_error("The audio file could not be read: " + audioPath);
  struct BitmapGuard {
    mtmd_bitmap* bitmap;
    ~BitmapGuard() { mtmd_bitmap_free(bitmap); }
  } bitmapGuard{audio.bitmap};

  const std::string prompt = state_->render({{"user", mtmd_default_marker()}});
  std::unique_ptr<mtmd_input_chunks, ChunksDeleter> chunks(mtmd_input_chunks_init());
  mtmd_input_text text{prompt.c_str(), prompt.size(), true, true};
  const mtmd_bitmap* bitmaps[] = {audio.bitmap};
  if (mtmd_tokenize(state_->mtmd, chunks.get(), &text, bitmaps, 1) != 0) {
    throw std::runtime_error("The audio could not be prepared for the model");
  }
  state_->prepareThreads();
  const StopScope stopScope(*state_, stopRequested);
  llama_memory_clear(llama_get_memory(state_->ctx), true);
  llama_pos past = 0;
  if (mtmd_helper_eval_chunks(state_->mtmd, state_->ctx, chunks.get(), 0, 0, state_->settings.contextLength, true,
                              &past) != 0) {
    if (stopRequested && stopRequested()) throw GenerationStopped();
    throw std::runtime_error("The model failed to process the audio");
  }
  GenerationSettings greedy;
  greedy.temperature = 0.0F;
  greedy.repeatPenalty = 1.0F;
  TokenSampler sampler(state_->model, {}, greedy);
  return stripAsrPreamble(state_->run(sampler, maxTokens, stopRequested, {}).text);
}

std::string LlamaEngine::grammarForSchema(const std::string& schemaJson) {
  return json_schema_to_grammar(common_json::parse(schemaJson));
}

}  // namespace vellora
