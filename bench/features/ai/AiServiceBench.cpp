// Generates the same task with the same grammar and tokens on the same tiny model through AiService::parse
// (worker thread, prompt assembly, schema-to-grammar, UTF-8 and answer checks, the draft's times) and through bare
// llama.cpp calls, and prints the time of each and their ratio; AiService::generateTaskObject (the same without
// the draft) is timed too. The service should add at most 10%.
//
// Arguments: --threads 1,2,4,0 times each thread count in turn (0: the count the engine chooses from the cores
// this process may run on and their load; default 1); --size small writes a model whose prompt costs what a small
// real model's does (default: the tiny test model); --rounds N. Run it under `taskset -c 0,1` and beside busy
// programs to see how the counts hold up on few or shared cores.
#include <chat.h>
#include <json-schema-to-grammar.h>
#include <llama.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "TinyModelWriter.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiPrompts.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/LlamaThreads.h"
#include "features/ai/data/ModelCacheManager.h"
#include "features/ai/data/ModelTaskParser.h"

using namespace vellora;

namespace {

constexpr int kDefaultRounds = 21;
const QString kPhrase = QStringLiteral("в пятницу с 14 до 16 подготовить отчёт, важно, напомни за час");
const QStringList kStatuses{QStringLiteral("Pending"), QStringLiteral("In Progress"), QStringLiteral("Completed")};

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The same work with llama.cpp alone: one model, one context, the chat template, the grammar sampler.
class BareLlama {
 public:
  BareLlama(const std::string& path, int threads) {
    llama_model_params modelParams = llama_model_default_params();
    modelParams.n_gpu_layers = 999;
    model_ = llama_model_load_from_file(path.c_str(), modelParams);
    llama_context_params contextParams = llama_context_default_params();
    contextParams.n_ctx = 2048;
    contextParams.n_batch = 2048;
    contextParams.n_threads = threads;
    contextParams.n_threads_batch = threads;
    contextParams.no_perf = true;
    ctx_ = llama_init_from_model(model_, contextParams);
    vocab_ = llama_model_get_vocab(model_);
    templates_ = common_chat_templates_init(model_, "");
    grammar_ = json_schema_to_grammar(common_json::parse(taskSchema(kStatuses).dump()));
  }

  ~BareLlama() {
    llama_free(ctx_);
    llama_model_free(model_);
  }

  // A caller frames and tokenizes every new phrase, as the service does.
  std::vector<llama_token> prompt() const {
    common_chat_templates_inputs inputs;
    common_chat_msg system;
    system.role = "system";
    system.content = taskSystemPrompt(kStatuses).toStdString();
    common_chat_msg user;
    user.role = "user";
    user.content = kPhrase.toStdString();
    inputs.messages = {system, user};
    inputs.enable_thinking = false;
    const std::string text = common_chat_templates_apply(templates_.get(), inputs).prompt;
    std::vector<llama_token> tokens(text.size() + 8);
    const int n = llama_tokenize(vocab_, text.data(), static_cast<int32_t>(text.size()), tokens.data(),
                                 static_cast<int32_t>(tokens.size()), true, true);
    tokens.resize(static_cast<std::size_t>(n));
    return tokens;
  }

  std::string generate() {
    std::vector<llama_token> tokens = prompt();
    llama_memory_clear(llama_get_memory(ctx_), true);
    llama_decode(ctx_, llama_batch_get_one(tokens.data(), static_cast<int32_t>(tokens.size())));
    llama_sampler* chain = llama_sampler_chain_init(llama_sampler_chain_default_params());
    llama_sampler_chain_add(chain, llama_sampler_init_grammar(vocab_, grammar_.c_str(), "root"));
    llama_sampler_chain_add(chain, llama_sampler_init_top_k(40));
    llama_sampler_chain_add(chain, llama_sampler_init_penalties(llama_vocab_n_tokens(vocab_), 64, 1.1F, 0, 0));
    llama_sampler_chain_add(chain, llama_sampler_init_greedy());
    std::string text;
    for (int i = 0; i < 256; ++i) {
      llama_token token = llama_sampler_sample(chain, ctx_, -1);
      if (llama_vocab_is_eog(vocab_, token)) break;
      char piece[256];
      const int n = llama_token_to_piece(vocab_, token, piece, sizeof(piece), 0, false);
      text.append(piece, static_cast<std::size_t>(std::max(n, 0)));
      llama_decode(ctx_, llama_batch_get_one(&token, 1));
    }
    llama_sampler_free(chain);
    return text;
  }

 private:
  llama_model* model_ = nullptr;
  llama_context* ctx_ = nullptr;
  const llama_vocab* vocab_ = nullptr;
  common_chat_templates_ptr templates_;
  std::string grammar_;
};

struct BenchArguments {
  std::vector<int> threads{1};
  bool small = false;
  int rounds = kDefaultRounds;
};

BenchArguments readArguments(const QStringList& arguments) {
  BenchArguments read;
  for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
    const QString& value = arguments[i + 1];
    if (arguments[i] == QStringLiteral("--threads")) {
      read.threads.clear();
      for (const QString& count : value.split(QLatin1Char(','))) read.threads.push_back(count.toInt());
    } else if (arguments[i] == QStringLiteral("--size")) {
      read.small = value == QStringLiteral("small");
    } else if (arguments[i] == QStringLiteral("--rounds")) {
      read.rounds = std::max(1, value.toInt());
    }
  }
  return read;
}

// Times the service and bare llama.cpp at one thread count (0: the engine's choice); false when they disagree.
bool benchThreads(int threads, const BenchArguments& arguments, const QString& cacheFolder, const QString& modelPath,
                  const std::vector<TodoStatusData>& statuses, const QDir& dir) {
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime defaultStart(now.date(), QTime(13, 0), Qt::LocalTime);
  AiService::Options options;
  options.cacheFolder = cacheFolder;
  options.load.threads = threads;
  options.clock = [now] { return now; };
  AiService service(std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(dir.filePath("prefs.json"))),
                    options);
  const auto objectRun = [&service] {
    auto future = service.generateTaskObject(kPhrase, AiModel::qwen06b, kStatuses);
    future.waitForFinished();
    return future.result();
  };
  const auto parseRun = [&service, &statuses, &defaultStart] {
    auto future = service.parse(kPhrase, AiModel::qwen06b, statuses, defaultStart);
    future.waitForFinished();
    return future.result();
  };
  const TaskDraft viaService = parseRun();  // loads the model (and quiets llama.cpp's log); not timed
  // The bare calls use the count the engine would choose now.
  const int bareThreads = threads > 0 ? threads : chooseLlamaThreads(CpuAvailability().sample(), 0);
  BareLlama bare(modelPath.toStdString(), bareThreads);
  const nlohmann::ordered_json viaBare = nlohmann::ordered_json::parse(bare.generate());
  const bool same = objectRun() == viaBare && viaService == parseModelTask(viaBare, statuses, defaultStart, now);

  // Medians of interleaved rounds, so that load from other programs touches all three alike.
  std::vector<double> parseMs;
  std::vector<double> objectMs;
  std::vector<double> bareMs;
  for (int round = 0; round < arguments.rounds; ++round) {
    auto start = Clock::now();
    parseRun();
    parseMs.push_back(millisecondsSince(start));
    start = Clock::now();
    bare.generate();
    bareMs.push_back(millisecondsSince(start));
    start = Clock::now();
    objectRun();
    objectMs.push_back(millisecondsSince(start));
  }
  const double parseMedian = median(parseMs);
  const double objectMedian = median(objectMs);
  const double bareMedian = median(bareMs);
  std::printf("threads %s (bare llama.cpp: %d)\n",
              threads > 0 ? std::to_string(threads).c_str() : "chosen by the engine", bareThreads);
  std::printf("  same answer: %s\n", same ? "yes" : "NO");
  std::printf("  AiService.parse:              %.2f ms per answer (median of %d)\n", parseMedian, arguments.rounds);
  std::printf("  AiService.generateTaskObject: %.2f ms per answer\n", objectMedian);
  std::printf("  bare llama.cpp:               %.2f ms per answer\n", bareMedian);
  std::printf("  ratio parse / bare:           %.3f (goal: at most 1.10)\n", parseMedian / bareMedian);
  std::printf("  ratio object / bare:          %.3f\n", objectMedian / bareMedian);
  std::fflush(stdout);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const BenchArguments arguments = readArguments(QCoreApplication::arguments());
  QTemporaryDir dir;
  const QString cacheFolder = dir.path() + QStringLiteral("/models");
  const AiFileSource source = aiModelInfo(AiModel::qwen06b).modelUri;
  const ModelCacheManager cache(cacheFolder);
  QDir().mkpath(cache.entryFolder(source));
  const QString modelPath = cache.entryFolder(source) + QLatin1Char('/') + source.fileName;
  test::TinyModelOptions model{.seed = 3};
  if (arguments.small) {
    model.embedding = 512;
    model.feedForward = 1536;
    model.layers = 4;
  }
  test::writeTinyModel(modelPath, model);
  cache.record(source, source.fileName);

  std::vector<TodoStatusData> statuses;
  for (const QString& name : kStatuses) {
    TodoStatusData status;
    status.id = static_cast<std::int64_t>(statuses.size()) + 1;
    status.name = name;
    statuses.push_back(status);
  }
  bool same = true;
  for (const int threads : arguments.threads) {
    same = benchThreads(threads, arguments, cacheFolder, modelPath, statuses, QDir(dir.path())) && same;
  }
  return same ? 0 : 1;
}
