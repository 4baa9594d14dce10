#pragma once

#include <QFuture>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "core/di/Provider.h"
#include "core/di/StateHolder.h"
#include "features/ai/notifiers/AiModelsState.h"

namespace vellora {

class AiService;
class ModelDownloadTask;

// The one place that knows which models are downloaded and selected, and the only one that starts, cancels and
// deletes model downloads, for every screen that asks whether the assistant can run. It scans the model cache
// once when it is built; a stored selection whose files are gone is cleared then. Several models may download
// at once, each with its own controller; progress is published once per byte report of the controller.
class AiModelsNotifier : public StateHolder<AiModelsState> {
  Q_OBJECT

 public:
  // `service` outlives the notifier. The scan starts at once; the state is empty until it publishes.
  explicit AiModelsNotifier(AiService& service, QObject* parent = nullptr);
  // Cancels the running downloads and waits for their transfers.
  ~AiModelsNotifier() override;

  // The service the models run on.
  [[nodiscard]] AiService& service() const { return service_; }
  // Completes once the first scan has published.
  [[nodiscard]] QFuture<void> loaded() const { return loaded_; }
  // Downloads every file of `model` that is not in the cache yet, in load order; a running download of the
  // model makes it do nothing. Completes once the download has ended and its end is published (and, for the
  // first model of its kind, once it is selected); a failed or cancelled download completes it too, and shows
  // only in the state. Fails before any change when the model cache cannot be opened.
  QFuture<void> download(AiModel model);
  // Stops the model's running download, if any; it ends neither failed nor downloaded.
  void cancel(AiModel model);
  // Makes `model` the chosen one of its kind (stored first, then published); it need not be downloaded yet.
  // Fails, changing nothing, for a model this build cannot run.
  QFuture<void> select(AiModel model);
  // Removes the model's files and, when it was selected, the selection. A running download of it is cancelled
  // and has ended before any file is removed, so nothing of it comes back. Fails with the service's error,
  // the state unchanged.
  QFuture<void> deleteModel(AiModel model);
  // Cancels every running download; from then on nothing is published.
  void dispose();

 private:
  struct Download {
    ModelDownloadTask* task = nullptr;
    QFuture<void> ended;  // completes after the end is published
  };

  QFuture<void> load();
  // Starts the model's sources from `index` on, one after another; `done` adds up the finished files' bytes.
  QFuture<void> fetchSources(ModelDownloadTask* task, AiModel model, std::size_t index,
                             std::shared_ptr<std::int64_t> done);
  QFuture<void> finishDownload(AiModel model, ModelDownloadTask* task, QFuture<void> outcome);
  void publishProgress(AiModel model, std::int64_t bytes);

  AiService& service_;
  std::map<AiModel, Download> downloads_;
  std::set<AiModel> deleting_;  // being deleted: a download of them is ignored until the delete ends
  bool alive_ = true;
  QFuture<void> loaded_;  // last: the scan it starts may publish at once
};

// The process's models state, built over the container's AI service on first read.
extern const Provider<AiModelsNotifier> aiModelsNotifier;

}  // namespace vellora
