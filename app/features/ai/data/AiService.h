#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/database/rows/TodoStatusData.h"
#include "core/storage/LocaleStorage.h"
#include "features/ai/data/AiMessage.h"
#include "features/ai/data/AiModel.h"
#include "features/ai/data/ChatTurn.h"
#include "features/ai/data/LlamaEngine.h"
#include "features/ai/data/ModelCacheManager.h"
#include "features/ai/data/ModelHub.h"

namespace vellora {

class AiWorkerThread;
class AppLifecycleListener;
class LiteRtSpeechRuntime;

// A model task needed a file of its model that the cache does not hold: "<model> is not downloaded".
class ModelNotDownloaded : public std::runtime_error {
 public:
  explicit ModelNotDownloaded(AiModel model);
};

// Runs the on-device models: the model file cache, the selection of a model per kind, and the model tasks
// (phrase to task, assistant turn, free chat, speech to text). At most one language model is loaded at a time;
// all inference runs on the service's own worker thread, and results arrive on the UI thread through futures
// and queued callbacks. A pause of the application unloads the model; an exit request unloads it first.
class AiService : public QObject {
  Q_OBJECT

 public:
  struct Options {
    QString cacheFolder;                // empty: "models" under the application cache directory
    QString speechRuntimeFolder;        // empty: the application's own library folder
    EngineLoadSettings load;            // context 2048, 999 GPU layers
    std::optional<std::uint32_t> seed;  // none: every generation draws a new seed
    std::function<QDateTime()> clock;   // the local time that answers' days count from; empty: the system clock
    ModelHubSettings hub;               // where downloads come from; the preference "ai_model_hub" overrides
                                        // the address
  };

  explicit AiService(std::shared_ptr<LocaleStorage> storage, QObject* parent = nullptr);
  AiService(std::shared_ptr<LocaleStorage> storage, Options options, QObject* parent = nullptr);
  ~AiService() override;

  // The model cache manager; the first call repairs stale entry paths once, creates it and removes the partial
  // files of models the catalogue no longer has. Start-up makes that first call.
  ModelCacheManager& manager();
  // True when every file of the model has a cache entry.
  QFuture<bool> isDownloaded(AiModel model);
  // Whether anything of the model is on disk: a partly downloaded file, or one of its files complete (a cheap
  // look at the cache).
  [[nodiscard]] bool hasPartial(AiModel model);
  // Whether this build can run the model: every GGUF model, and a LiteRT-LM speech model only when the LiteRT-LM
  // runtime is installed beside the application.
  [[nodiscard]] bool isSupported(AiModel model);
  // Where and how downloads fetch model files: the options' hub, its address replaced by the preference
  // "ai_model_hub" when one is stored (read at each call, so a new address applies to the next download).
  [[nodiscard]] ModelHubSettings hubSettings() const;
  [[nodiscard]] std::optional<AiModel> getSelectedModel(AiModelKind kind) const;
  // Stores the selection under "ai_model" / "ai_speech_model", or removes the key for none.
  QFuture<void> setSelectedModel(AiModelKind kind, std::optional<AiModel> model);
  // Unloads the model when it is loaded (stopping a running generation first) and removes its cache entries,
  // partial downloads included.
  QFuture<void> deleteModel(AiModel model);

  // Phrase to task: the model fills the task fields for `phrase` under the project's status names, and the
  // draft's times are computed from them; `defaultTime` gives the start's clock time when the phrase names none.
  // Fails with "<model> is not downloaded", the engine's error, or a clear message when the answer is cut off,
  // is not valid UTF-8 or breaks the schema; never gives half a draft. Cancelling the future stops the parse
  // (as it does every model task's): before it starts, or at the next token.
  QFuture<TaskDraft> parse(const QString& phrase, AiModel model, const std::vector<TodoStatusData>& statuses,
                           const QDateTime& defaultTime);
  // A structured assistant turn for the conversation (oldest first): a reply and the tasks it proposes, their
  // days counted from the time the answer is complete. The oldest turns are left out when the conversation and
  // the answer would not fit the context.
  QFuture<ChatTurn> chatTurn(const std::vector<AiMessage>& conversation, AiModel model,
                             const std::vector<TodoStatusData>& statuses);

  // The task object for a phrase, generated under taskSchema of the status names.
  QFuture<nlohmann::ordered_json> generateTaskObject(const QString& phrase, AiModel model,
                                                     const QStringList& statusNames);
  // The chat answer object for a conversation, generated under chatSchema of the status names. The oldest
  // turns are left out when the conversation would not fit the context.
  QFuture<nlohmann::ordered_json> generateChatObject(const std::vector<AiMessage>& conversation, AiModel model,
                                                     const QStringList& statusNames);
  // Free chat: streams the answer's pieces to `onPiece` on the thread of `context` (nothing once the context is
  // gone); the future finishes after the last piece, or fails with the error. Cancelling the future stops the
  // generation. The oldest turns are left out when the conversation would not fit the context. A reply for a
  // stored chat (`chatId` above 0) runs on however the screens change, until stopChatReplies stops it.
  QFuture<void> chat(const std::vector<AiMessage>& conversation, AiModel model, QObject* context,
                     std::function<void(const QString&)> onPiece, std::int64_t chatId = 0);
  // Stops the replies running or queued for a chat (it was deleted): each ends at its next token as if cancelled.
  void stopChatReplies(std::int64_t chatId);
  // The trimmed transcript of a 16 kHz mono WAV file.
  QFuture<QString> transcribe(AiModel model, const QString& wavPath);

  // The context every model is loaded with, in tokens.
  [[nodiscard]] int contextLength() const { return options_.load.contextLength; }
  // The longest chat message the model can read: a free chat's, or a task-mode turn's under the project's
  // status names (see chatCapacity).
  [[nodiscard]] int chatMessageCapacity(bool taskMode, const QStringList& statusNames) const;
  // Whether the model reads `message` whole as the last message of a chat: counted with the model's own
  // tokenizer (loading the model when another one is loaded), with the task-mode system prompt of `statusNames`
  // in task mode and the answer's budget. Fails as the model's load does.
  QFuture<bool> chatMessageFits(const QString& message, AiModel model, bool taskMode, const QStringList& statusNames);

  // The model loaded now, as last reported by the worker.
  [[nodiscard]] std::optional<AiModel> loadedModel() const;
  // The application lifecycle listener, once the first model load has registered it.
  [[nodiscard]] AppLifecycleListener* lifecycleListener() const { return lifecycle_; }

  // The lifecycle handlers: a pause starts unloading without waiting; an exit request unloads, then answers
  // that the application may exit (it never refuses).
  void handlePause();
  QFuture<bool> handleExitRequest();

 signals:
  // A model's files were loaded into the engine (not emitted when the model was already loaded).
  void modelLoaded(vellora::AiModel model);
  // The loaded model was unloaded.
  void modelUnloaded(vellora::AiModel model);

 private:
  using StopCheck = std::function<bool()>;

  // One schema-constrained answer: the prompt (system message first), the schema and the sampling.
  struct AnswerRequest {
    std::vector<EngineMessage> messages;
    nlohmann::ordered_json schema;
    GenerationSettings settings;
    bool trimConversation = false;  // drop the oldest turns after the system message to fit the context
  };

  template <typename T>
  QFuture<T> runOnWorker(std::function<T(const StopCheck&)> job);
  // Runs `job` on the worker once `model` is loaded (loading it first when another one is).
  template <typename T>
  QFuture<T> runModelTask(AiModel model, std::function<T(const StopCheck&)> job);
  // Generates the answer of `request` on `model` and hands the decoded object to `convert` on the worker.
  template <typename T>
  QFuture<T> generateAnswer(AiModel model, AnswerRequest request,
                            std::function<T(const nlohmann::ordered_json&)> convert);
  [[nodiscard]] AnswerRequest taskRequest(const QString& phrase, const QStringList& statusNames) const;
  [[nodiscard]] AnswerRequest chatRequest(const std::vector<AiMessage>& conversation,
                                          const QStringList& statusNames) const;
  [[nodiscard]] QDateTime now() const;
  [[nodiscard]] QString speechRuntimeFolder() const;
  // Called on the UI thread before a model task is queued: notes its model and registers the lifecycle listener.
  // Work on another model is not stopped; the new task waits for it.
  void prepareModelTask(std::optional<AiModel> model);
  void stopRunningGeneration();
  void forgetChatReply(std::int64_t chatId, const std::shared_ptr<QPromise<void>>& reply);
  // Hands the pieces a chat stream's worker has written since the last call to its callback (UI thread).
  void deliverChatPieces(quint64 stream);

  // Worker-thread steps.
  LlamaEngine& engine();
  void load(AiModel model);
  void unload();
  std::vector<std::optional<ModelCacheEntry>> cacheEntries(AiModel model);
  nlohmann::ordered_json generateObject(const std::vector<EngineMessage>& messages,
                                        const nlohmann::ordered_json& schema, const GenerationSettings& settings,
                                        const StopCheck& stop);
  QString transcribeLiteRt(AiModel model, const QString& wavPath, const StopCheck& stop);
  void publishLoaded(std::optional<AiModel> model);

  std::shared_ptr<LocaleStorage> storage_;
  Options options_;
  std::unique_ptr<ModelCacheManager> manager_;
  std::optional<bool> liteRtInstalled_;  // asked once, on the UI thread
  AppLifecycleListener* lifecycle_ = nullptr;
  std::optional<AiModel> lastRequested_;  // the model of the last queued model task (UI thread)
  std::atomic<quint64> stopEpoch_{0};     // bumped to stop every job queued before
  std::atomic<int> loadedMirror_{-1};     // the worker's loaded model for UI-thread reads
  // The unfinished replies of stored chats (UI thread).
  std::multimap<std::int64_t, std::shared_ptr<QPromise<void>>> chatReplies_;
  // The text a chat stream's worker has written and the UI thread has not taken yet; shared by the two threads,
  // always under its lock.
  struct ChatPieces;
  // Where a chat stream's pieces go. Only the UI thread touches it, so the caller's callback and whatever it
  // holds are never copied or destroyed on the worker.
  struct ChatSink {
    QPointer<QObject> receiver;
    std::function<void(const QString&)> onPiece;
    std::shared_ptr<ChatPieces> pieces;
  };
  std::map<quint64, ChatSink> chatSinks_;
  quint64 lastChatStream_ = 0;

  // Owned by the worker thread.
  std::unique_ptr<LlamaEngine> engine_;
  std::optional<AiModel> loaded_;
  std::unique_ptr<LiteRtSpeechRuntime> liteRt_;

  std::unique_ptr<AiWorkerThread> worker_;  // last: joined first on destruction
};

}  // namespace vellora
