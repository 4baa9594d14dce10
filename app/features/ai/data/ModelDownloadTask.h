#pragma once

#include <QFuture>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "features/ai/data/AiModel.h"
#include "features/ai/data/ModelCacheManager.h"
#include "features/ai/data/ModelHub.h"

namespace vellora {

class ModelFileTransfer;

// Where a download controller is.
enum class ModelDownloadStage { idle, downloading, verifying, finished, failed, cancelled };

// One report of a download controller: its stage and, while bytes move, the current file's length so far.
struct ModelDownloadSnapshot {
  ModelDownloadStage stage = ModelDownloadStage::idle;
  std::optional<std::int64_t> receivedBytes;
};

// The download controller of one model: fetches its file sources into the model cache, one at a time, each
// transfer on a thread of its own. Lives on the UI thread; its futures and snapshots arrive there.
//
//   auto* task = new ModelDownloadTask(service.manager(), hub, this);
//   connect(task, &ModelDownloadTask::snapshot, ...);  // the current file's bytes, about 20 times a second
//   task->start(source).then(this, [](const ModelCacheEntry& entry) { ... })
//       .onFailed(this, [](const ModelDownloadError& error) { ... });  // or ModelDownloadCancelled
//
// A source already in the cache is answered at once, without a transfer. A fetched file is checked before it
// enters the cache: its length is the announced one and the catalogue's, its SHA-256 the hub's where the hub
// publishes one, a GGUF file starts with "GGUF" and its tensors lie inside it (verifyFetchedFile); only then is
// "<name>.part" renamed into place and recorded. A file is not let grow past half as much again as its model's
// catalogue size. A failed check, a file grown too large, a full disk or an unwritable cache removes the partial
// file, and so does any failure or cancel before its first byte; otherwise a broken connection or a cancel keeps it,
// and the next start resumes it. Every snapshot of a transfer reaches
// the UI thread before its start's future finishes.
class ModelDownloadTask : public QObject {
  Q_OBJECT

 public:
  ModelDownloadTask(ModelCacheManager cache, ModelHubSettings hub, QObject* parent = nullptr);
  // Cancels a running transfer and waits for its thread.
  ~ModelDownloadTask() override;

  // Fetches one source, or finds it in the cache; gives its cache entry. One start at a time.
  QFuture<ModelCacheEntry> start(const AiFileSource& source);
  // Stops the running transfer at once; it and every later start fail with ModelDownloadCancelled.
  void cancel();
  // Waits for the transfer thread; the task starts nothing afterwards.
  QFuture<void> dispose();
  [[nodiscard]] ModelDownloadStage stage() const { return stage_; }

 signals:
  void snapshot(vellora::ModelDownloadSnapshot snapshot);

 private:
  void report(ModelDownloadStage stage, std::optional<std::int64_t> bytes = std::nullopt);
  // Posts the file's length to the UI thread, coalescing what arrives before the last post was delivered.
  void postBytes(std::int64_t bytes);
  void join();

  ModelCacheManager cache_;
  ModelHubSettings hub_;
  std::atomic<ModelDownloadStage> stage_{ModelDownloadStage::idle};
  bool cancelled_ = false;
  bool disposed_ = false;
  std::shared_ptr<ModelFileTransfer> transfer_;
  std::thread worker_;
  std::atomic<std::int64_t> latestBytes_{0};
  std::atomic<bool> bytesPosted_{false};
};

}  // namespace vellora

Q_DECLARE_METATYPE(vellora::ModelDownloadSnapshot)
