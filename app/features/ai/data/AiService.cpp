#include "features/ai/data/AiService.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QStandardPaths>
#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "core/utils/Futures.h"
#include "features/ai/AiLogging.h"
#include "features/ai/data/AiPrompts.h"
#include "features/ai/data/AiWorkerThread.h"
#include "features/ai/data/AppLifecycleListener.h"
#include "features/ai/data/ChatCapacity.h"
#include "features/ai/data/LiteRtSpeechRuntime.h"
#include "features/ai/data/ModelTaskParser.h"
#include "features/ai/data/WavSamples.h"

namespace vellora {

namespace {

using Json = nlohmann::ordered_json;

// The generation settings of the three model tasks: parse 256 tokens at 0.0, assistant turn 768 at 0.3,
// free chat 1024 at 0.8; the sampler defaults (top-k 40, top-p 0.9, min-p 0, repeat penalty 1.1) hold for all.
GenerationSettings generationSettings(int maxTokens, float temperature, std::optional<std::uint32_t> seed) {
  GenerationSettings settings;
  settings.maxTokens = maxTokens;
  settings.temperature = temperature;
  settings.seed = seed;
  return settings;
}

constexpr int kTranscriptionTokens = 1024;

QString preferenceKey(AiModelKind kind) {
  return kind == AiModelKind::task ? QStringLiteral("ai_model") : QStringLiteral("ai_speech_model");
}

std::vector<EngineMessage> engineMessages(const std::vector<AiMessage>& conversation) {
  std::vector<EngineMessage> messages;
  messages.reserve(conversation.size());
  for (const AiMessage& message : conversation) {
    messages.push_back({message.role == AiMessageRole::user ? "user" : "assistant", message.text.toStdString()});
  }
  return messages;
}

QStringList statusNames(const std::vector<TodoStatusData>& statuses) {
  QStringList names;
  names.reserve(static_cast<qsizetype>(statuses.size()));
  for (const TodoStatusData& status : statuses) names.append(status.name);
  return names;
}

QString defaultCacheFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/models");
}

}  // namespace

ModelNotDownloaded::ModelNotDownloaded(AiModel model)
    : std::runtime_error((enumName(model) + QStringLiteral(" is not downloaded")).toStdString()) {}

AiService::AiService(std::shared_ptr<LocaleStorage> storage, QObject* parent)
    : AiService(std::move(storage), Options{}, parent) {}

AiService::AiService(std::shared_ptr<LocaleStorage> storage, Options options, QObject* parent)
    : QObject(parent), storage_(std::move(storage)), options_(std::move(options)) {
  worker_ = std::make_unique<AiWorkerThread>();
}

AiService::~AiService() {
  stopRunningGeneration();
  worker_->post([this] { unload(); });
  worker_.reset();  // runs what is queued (stopped jobs end at once), then joins
}

template <typename T>
QFuture<T> AiService::runOnWorker(std::function<T(const StopCheck&)> job) {
  auto promise = std::make_shared<QPromise<T>>();
  QFuture<T> future = promise->future();
  promise->start();
  const quint64 epoch = stopEpoch_.load();
  worker_->post([this, promise, epoch, job = std::move(job)] {
    // A cancelled future means nobody waits for the answer any more: a queued job ends before it starts, a
    // running one at the next token, and the jobs behind it run at once.
    const StopCheck stop = [this, epoch, &promise] { return stopEpoch_.load() != epoch || promise->isCanceled(); };
    try {
      if constexpr (std::is_void_v<T>) {
        job(stop);
      } else {
        promise->addResult(job(stop));
      }
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  return future;
}

ModelCacheManager& AiService::manager() {
  if (!manager_) {
    const QString folder = options_.cacheFolder.isEmpty() ? defaultCacheFolder() : options_.cacheFolder;
    ModelCacheManager::repairCachePaths(folder);
    manager_ = std::make_unique<ModelCacheManager>(folder);
    manager_->removeOrphanPartials();
  }
  return *manager_;
}

std::vector<std::optional<ModelCacheEntry>> AiService::cacheEntries(AiModel model) {
  std::vector<std::optional<ModelCacheEntry>> entries;
  for (const AiFileSource& source : uris(model)) entries.push_back(manager_->lookup(source));
  return entries;
}

QFuture<bool> AiService::isDownloaded(AiModel model) {
  manager();
  for (const auto& entry : cacheEntries(model)) {
    if (!entry) return readyFuture(false);
  }
  return readyFuture(true);
}

bool AiService::hasPartial(AiModel model) {
  const std::vector<AiFileSource> sources = uris(model);
  return std::any_of(sources.begin(), sources.end(), [this](const AiFileSource& source) {
    return manager().hasPartial(source) || manager().lookup(source).has_value();
  });
}

bool AiService::isSupported(AiModel model) {
  if (!aiModelInfo(model).asrPreset) return true;
  if (!liteRtInstalled_) {
    liteRtInstalled_ = LiteRtSpeechRuntime(speechRuntimeFolder()).installed();
  }
  return *liteRtInstalled_;
}

QString AiService::speechRuntimeFolder() const {
  return options_.speechRuntimeFolder.isEmpty() ? LiteRtSpeechRuntime::defaultLibraryFolder()
                                                : options_.speechRuntimeFolder;
}

ModelHubSettings AiService::hubSettings() const {
  ModelHubSettings hub = options_.hub;
  const std::optional<QString> address = storage_->getString(QStringLiteral("ai_model_hub"));
  if (address && !address->trimmed().isEmpty()) hub.address = QUrl(address->trimmed());
  return hub;
}

std::optional<AiModel> AiService::getSelectedModel(AiModelKind kind) const {
  const std::optional<QString> name = storage_->getString(preferenceKey(kind));
  return name ? aiModelFromName(*name) : std::nullopt;
}

QFuture<void> AiService::setSelectedModel(AiModelKind kind, std::optional<AiModel> model) {
  if (!model) return storage_->remove(preferenceKey(kind));
  return storage_->setString(preferenceKey(kind), enumName(*model));
}

QFuture<void> AiService::deleteModel(AiModel model) {
  manager();
  if (lastRequested_ == model || loadedModel() == model) {
    stopRunningGeneration();
    lastRequested_.reset();
  }
  return runOnWorker<void>([this, model](const StopCheck&) {
    if (loaded_ == model) unload();
    for (const AiFileSource& source : uris(model)) manager_->removeSource(source);
  });
}

void AiService::stopRunningGeneration() { ++stopEpoch_; }

void AiService::prepareModelTask(std::optional<AiModel> model) {
  manager();
  // A task for another model waits in the worker's queue behind the running one (a chat answer streaming while
  // the user dictates), rather than cutting it off: the worker swaps the models once the first task has ended.
  lastRequested_ = model;
  if (lifecycle_ == nullptr) {
    lifecycle_ = new AppLifecycleListener([this] { handlePause(); }, [this] { return handleExitRequest(); }, this);
  }
}

void AiService::handlePause() {
  stopRunningGeneration();
  lastRequested_.reset();
  runOnWorker<void>([this](const StopCheck&) { unload(); });
}

QFuture<bool> AiService::handleExitRequest() {
  stopRunningGeneration();
  lastRequested_.reset();
  return runOnWorker<bool>([this](const StopCheck&) {
    unload();
    return true;
  });
}

std::optional<AiModel> AiService::loadedModel() const {
  const int value = loadedMirror_.load();
  return value < 0 ? std::nullopt : std::optional<AiModel>(static_cast<AiModel>(value));
}

void AiService::publishLoaded(std::optional<AiModel> model) {
  const std::optional<AiModel> previous = loaded_;
  loaded_ = model;
  loadedMirror_.store(model ? static_cast<int>(*model) : -1);
  QMetaObject::invokeMethod(
      this,
      [this, previous, model] {
        if (previous && previous != model) emit modelUnloaded(*previous);
        if (model) emit modelLoaded(*model);
      },
      Qt::QueuedConnection);
}

LlamaEngine& AiService::engine() {
  if (!engine_) engine_ = std::make_unique<LlamaEngine>(options_.load);
  return *engine_;
}

void AiService::load(AiModel model) {
  LlamaEngine& llama = engine();
  if (loaded_ == model) return;
  unload();
  const auto entries = cacheEntries(model);
  for (const auto& entry : entries) {
    if (!entry) throw ModelNotDownloaded(model);
  }
  try {
    llama.loadModel(entries[0]->filePath.toStdString());
    if (entries.size() > 1) llama.loadProjector(entries[1]->filePath.toStdString());
  } catch (...) {
    llama.unload();
    throw;
  }
  publishLoaded(model);
}

void AiService::unload() {
  if (!loaded_) return;
  publishLoaded(std::nullopt);
  engine().unload();
}

Json AiService::generateObject(const std::vector<EngineMessage>& messages, const Json& schema,
                               const GenerationSettings& settings, const StopCheck& stop) {
  const std::string grammar = LlamaEngine::grammarForSchema(schema.dump());
  const GenerationResult result = engine().generate(messages, grammar, settings, stop);
  Json object;
  try {
    object = Json::parse(result.text);
  } catch (const Json::exception&) {
    if (!result.reachedEnd) throw std::runtime_error("The model's answer was cut off before it was complete");
    throw std::runtime_error("The model's answer is not valid JSON");
  }
  if (!object.is_object()) throw std::runtime_error("The model's answer is not a JSON object");
  return object;
}

template <typename T>
QFuture<T> AiService::runModelTask(AiModel model, std::function<T(const StopCheck&)> job) {
  prepareModelTask(model);
  return runOnWorker<T>([this, model, job = std::move(job)](const StopCheck& stop) {
    if (stop()) throw GenerationStopped();
    load(model);
    return job(stop);
  });
}

template <typename T>
QFuture<T> AiService::generateAnswer(AiModel model, AnswerRequest request, std::function<T(const Json&)> convert) {
  return runModelTask<T>(
      model, [this, request = std::move(request), convert = std::move(convert)](const StopCheck& stop) {
        const std::vector<EngineMessage>& messages =
            request.trimConversation ? engine().fitToContext(request.messages, 1, request.settings.maxTokens)
                                     : request.messages;
        return convert(generateObject(messages, request.schema, request.settings, stop));
      });
}

AiService::AnswerRequest AiService::taskRequest(const QString& phrase, const QStringList& statusNames) const {
  return {.messages = {{"system", taskSystemPrompt(statusNames).toStdString()}, {"user", phrase.toStdString()}},
          .schema = taskSchema(statusNames),
          .settings = generationSettings(256, 0.0F, options_.seed)};
}

AiService::AnswerRequest AiService::chatRequest(const std::vector<AiMessage>& conversation,
                                                const QStringList& statusNames) const {
  std::vector<EngineMessage> messages{{"system", chatSystemPrompt(statusNames).toStdString()}};
  for (EngineMessage& message : engineMessages(conversation)) messages.push_back(std::move(message));
  return {.messages = std::move(messages),
          .schema = chatSchema(statusNames),
          .settings = generationSettings(chatCapacity::kTurnAnswerTokens, 0.3F, options_.seed),
          .trimConversation = true};
}

int AiService::chatMessageCapacity(bool taskMode, const QStringList& statusNames) const {
  if (!taskMode) return chatCapacity::messageCharacters(contextLength(), chatCapacity::kChatAnswerTokens);
  return chatCapacity::messageCharacters(contextLength(), chatCapacity::kTurnAnswerTokens,
                                         chatSystemPrompt(statusNames));
}

QFuture<bool> AiService::chatMessageFits(const QString& message, AiModel model, bool taskMode,
                                         const QStringList& statusNames) {
  std::vector<EngineMessage> messages;
  if (taskMode) messages.push_back({"system", chatSystemPrompt(statusNames).toStdString()});
  messages.push_back({"user", message.toStdString()});
  const int answer = taskMode ? chatCapacity::kTurnAnswerTokens : chatCapacity::kChatAnswerTokens;
  return runModelTask<bool>(model, [this, messages = std::move(messages), answer](const StopCheck&) {
    return engine().promptTokenCount(messages) + answer <= contextLength();
  });
}

QDateTime AiService::now() const { return options_.clock ? options_.clock() : QDateTime::currentDateTime(); }

QFuture<TaskDraft> AiService::parse(const QString& phrase, AiModel model, const std::vector<TodoStatusData>& statuses,
                                    const QDateTime& defaultTime) {
  return generateAnswer<TaskDraft>(
      model, taskRequest(phrase, statusNames(statuses)),
      [this, statuses, defaultTime](const Json& task) { return parseModelTask(task, statuses, defaultTime, now()); });
}

QFuture<ChatTurn> AiService::chatTurn(const std::vector<AiMessage>& conversation, AiModel model,
                                      const std::vector<TodoStatusData>& statuses) {
  return generateAnswer<ChatTurn>(model, chatRequest(conversation, statusNames(statuses)),
                                  [this, statuses](const Json& answer) {
                                    // Days count from the moment the answer is complete.
                                    return ChatTurn::fromAnswer(answer, statuses, now());
                                  });
}

QFuture<Json> AiService::generateTaskObject(const QString& phrase, AiModel model, const QStringList& statusNames) {
  return generateAnswer<Json>(model, taskRequest(phrase, statusNames), [](const Json& task) { return task; });
}

QFuture<Json> AiService::generateChatObject(const std::vector<AiMessage>& conversation, AiModel model,
                                            const QStringList& statusNames) {
  return generateAnswer<Json>(model, chatRequest(conversation, statusNames), [](const Json& answer) { return answer; });
}

struct AiService::ChatPieces {
  std::mutex lock;
  QString text;
  bool posted = false;  // a delivery is queued that will take the text
};

QFuture<void> AiService::chat(const std::vector<AiMessage>& conversation, AiModel model, QObject* context,
                              std::function<void(const QString&)> onPiece, std::int64_t chatId) {
  const std::vector<EngineMessage> messages = engineMessages(conversation);
  const GenerationSettings settings = generationSettings(chatCapacity::kChatAnswerTokens, 0.8F, options_.seed);
  auto promise = std::make_shared<QPromise<void>>();
  QFuture<void> future = promise->future();
  promise->start();
  // The worker adds each piece to the stream's text and queues one delivery for whatever gathers until the UI
  // thread takes it: however fast the model writes, the UI thread gets at most one call per turn of its event
  // loop, and the two threads share nothing but that text under its lock. Deliveries and the end travel through
  // this service's event queue, so every piece is delivered before the returned future finishes.
  const quint64 stream = ++lastChatStream_;
  auto pieces = std::make_shared<ChatPieces>();
  chatSinks_.emplace(stream, ChatSink{QPointer<QObject>(context), std::move(onPiece), pieces});
  auto deliver = [this, stream, pieces](const std::string& piece) {
    bool post = false;
    {
      const std::lock_guard hold(pieces->lock);
      pieces->text += QString::fromStdString(piece);
      post = !std::exchange(pieces->posted, true);
    }
    if (post)
      QMetaObject::invokeMethod(
          this, [this, stream] { deliverChatPieces(stream); }, Qt::QueuedConnection);
  };
  const auto end = [this, stream, promise, chatId] {
    deliverChatPieces(stream);
    chatSinks_.erase(stream);
    forgetChatReply(chatId, promise);
  };
  // Cancelling the returned future stops the generation at the next token.
  runModelTask<void>(model,
                     [this, messages, settings, deliver, promise](const StopCheck& stop) {
                       const StopCheck stopOrCancel = [&stop, &promise] { return stop() || promise->isCanceled(); };
                       engine().generate(engine().fitToContext(messages, 0, settings.maxTokens), {}, settings,
                                         stopOrCancel, deliver);
                     })
      .then(this,
            [promise, end] {
              end();
              promise->finish();
            })
      .onFailed(this, [promise, end] {
        end();
        try {
          throw;
        } catch (...) {
          promise->setException(std::current_exception());
        }
        promise->finish();
      });
  if (chatId > 0) chatReplies_.emplace(chatId, promise);
  return future;
}

void AiService::deliverChatPieces(quint64 stream) {
  const auto found = chatSinks_.find(stream);
  if (found == chatSinks_.end()) return;
  QString text;
  {
    const std::lock_guard hold(found->second.pieces->lock);
    text = std::exchange(found->second.pieces->text, QString());
    found->second.pieces->posted = false;
  }
  if (text.isEmpty() || !found->second.receiver || !found->second.onPiece) return;
  // A copy: the callback may end the stream, which forgets the sink.
  const std::function<void(const QString&)> onPiece = found->second.onPiece;
  onPiece(text);
}

void AiService::stopChatReplies(std::int64_t chatId) {
  const auto [first, last] = chatReplies_.equal_range(chatId);
  for (auto reply = first; reply != last; ++reply) reply->second->future().cancel();
}

void AiService::forgetChatReply(std::int64_t chatId, const std::shared_ptr<QPromise<void>>& reply) {
  const auto [first, last] = chatReplies_.equal_range(chatId);
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second == reply) {
      chatReplies_.erase(entry);
      return;
    }
  }
}

QFuture<QString> AiService::transcribe(AiModel model, const QString& wavPath) {
  qCDebug(lcAi).noquote() << QStringLiteral("AI transcribe ") + enumName(model) + QStringLiteral(": ") +
                                 describeWav(wavPath);
  if (aiModelInfo(model).asrPreset) {
    prepareModelTask(std::nullopt);
    return runOnWorker<QString>(
        [this, model, wavPath](const StopCheck& stop) { return transcribeLiteRt(model, wavPath, stop); });
  }
  return runModelTask<QString>(model, [this, wavPath](const StopCheck& stop) {
    const QString text = QString::fromStdString(
                             engine().transcribe(QFile::encodeName(wavPath).toStdString(), kTranscriptionTokens, stop))
                             .trimmed();
    if (text.isEmpty()) throw std::runtime_error("empty transcript");
    return text;
  });
}

QString AiService::transcribeLiteRt(AiModel model, const QString& wavPath, const StopCheck& stop) {
  unload();
  const auto entries = cacheEntries(model);
  for (const auto& entry : entries) {
    if (!entry) throw ModelNotDownloaded(model);
  }
  if (!liteRt_) {
    liteRt_ = std::make_unique<LiteRtSpeechRuntime>(speechRuntimeFolder());
  }
  LiteRtSpeechSettings settings;
  settings.modelPath = entries[0]->filePath;
  settings.tokenizerPath = entries[1]->filePath;
  settings.preset = *aiModelInfo(model).asrPreset;
  const auto samples = [&wavPath] {
    QFile file(wavPath);
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::runtime_error(("Cannot read " + wavPath + ": " + file.errorString()).toStdString());
    }
    return readWavSamples(file.readAll());
  };
  return liteRt_->transcribe(settings, samples, stop);
}

}  // namespace vellora
