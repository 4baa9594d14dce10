#include "features/ai/notifiers/AiModelsNotifier.h"

#include <algorithm>
#include <memory>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "core/utils/Futures.h"
#include "features/ai/AiLogging.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ModelDownloadError.h"
#include "features/ai/data/ModelDownloadTask.h"

namespace vellora {

const Provider<AiModelsNotifier> aiModelsNotifier([](ProviderScope& scope) {
  return std::make_shared<AiModelsNotifier>(*scope.read(dependProvider).aiService);
});

AiModelsNotifier::AiModelsNotifier(AiService& service, QObject* parent)
    : StateHolder<AiModelsState>(parent), service_(service), loaded_(load()) {}

AiModelsNotifier::~AiModelsNotifier() { dispose(); }

QFuture<void> AiModelsNotifier::load() {
  // The cache is asked one model after another, in catalogue order.
  auto downloaded = std::make_shared<std::set<AiModel>>();
  QFuture<void> scan = readyFuture();
  for (const AiModel model : allAiModels()) {
    scan = scan.then(this, [this, model] { return service_.isDownloaded(model); })
               .unwrap()
               .then(this, [downloaded, model](bool present) {
                 if (present) downloaded->insert(model);
               });
  }
  return scan
      .then(
          this,
          [this, downloaded] {
            std::set<AiModel> unsupported;
            std::set<AiModel> partial;
            for (const AiModel model : allAiModels()) {
              if (!service_.isSupported(model)) unsupported.insert(model);
              if (!downloaded->contains(model) && service_.hasPartial(model)) partial.insert(model);
            }
            auto selected = std::make_shared<std::map<AiModelKind, AiModel>>();
            QFuture<void> cleared = readyFuture();
            for (const AiModelKind kind : {AiModelKind::task, AiModelKind::speech}) {
              const std::optional<AiModel> stored = service_.getSelectedModel(kind);
              if (!stored) continue;
              if (!downloaded->contains(*stored)) {
                cleared =
                    cleared.then(this, [this, kind] { return service_.setSelectedModel(kind, std::nullopt); }).unwrap();
              } else if (!unsupported.contains(*stored)) {
                // A choice this build cannot run stays stored for a build that can, but is not shown as made.
                (*selected)[kind] = *stored;
              }
            }
            return cleared.then(this, [this, downloaded, selected, unsupported, partial] {
              if (!alive_) return;
              assign(state().copyWith(
                  {.selected = *selected, .downloaded = *downloaded, .partial = partial, .unsupported = unsupported}));
            });
          })
      .unwrap()
      .onFailed(this, [](const std::exception& error) {
        qCDebug(lcAi).noquote() << "AI models scan failed:" << error.what();
      });
}

QFuture<void> AiModelsNotifier::download(AiModel model) {
  if (!alive_ || downloads_.contains(model) || deleting_.contains(model)) return readyFuture();
  ModelCacheManager* cache = nullptr;
  try {
    cache = &service_.manager();
  } catch (...) {
    return failedFuture(std::current_exception());
  }
  auto* task = new ModelDownloadTask(*cache, service_.hubSettings(), this);
  downloads_[model] = {task, {}};
  auto progress = state().progress;
  progress[model] = std::nullopt;
  auto failed = state().failed;
  failed.erase(model);
  auto failures = state().failures;
  failures.erase(model);
  assign(state().copyWith({.progress = progress, .failed = failed, .failures = failures}));

  auto done = std::make_shared<std::int64_t>(0);
  connect(task, &ModelDownloadTask::snapshot, this, [this, model, done](const ModelDownloadSnapshot& snapshot) {
    if (snapshot.receivedBytes) publishProgress(model, *snapshot.receivedBytes + *done);
  });
  QFuture<void> ended = finishDownload(model, task, fetchSources(task, model, 0, done));
  if (const auto running = downloads_.find(model); running != downloads_.end() && running->second.task == task) {
    running->second.ended = ended;
  }
  return ended;
}

QFuture<void> AiModelsNotifier::fetchSources(ModelDownloadTask* task, AiModel model, std::size_t index,
                                             std::shared_ptr<std::int64_t> done) {
  const std::vector<AiFileSource> sources = uris(model);
  if (index >= sources.size()) return readyFuture();
  return task->start(sources[index])
      .then(this,
            [this, task, model, index, done](const ModelCacheEntry& entry) {
              *done += entry.sizeBytes;
              return fetchSources(task, model, index + 1, done);
            })
      .unwrap();
}

void AiModelsNotifier::publishProgress(AiModel model, std::int64_t bytes) {
  if (!alive_ || !state().progress.contains(model)) return;
  const double fraction =
      std::clamp(static_cast<double>(bytes) / static_cast<double>(aiModelInfo(model).sizeBytes), 0.0, 1.0);
  auto progress = state().progress;
  progress[model] = fraction;
  assign(state().copyWith({.progress = progress}));
}

QFuture<void> AiModelsNotifier::finishDownload(AiModel model, ModelDownloadTask* task, QFuture<void> outcome) {
  return outcome
      .then(this,
            [this, model, task](QFuture<void> finished) {
              bool succeeded = false;
              std::optional<ModelDownloadFailure> failure;
              try {
                finished.waitForFinished();
                succeeded = true;
              } catch (const ModelDownloadCancelled&) {
              } catch (const ModelDownloadError& error) {
                failure = error.failure();
                qCDebug(lcAi).noquote() << "AI download of" << enumName(model) << "failed:" << error.what();
              } catch (const std::exception& error) {
                failure = ModelDownloadFailure::network;
                qCDebug(lcAi).noquote() << "AI download of" << enumName(model) << "failed:" << error.what();
              }
              if (!succeeded && task->stage() == ModelDownloadStage::cancelled) failure.reset();
              disconnect(task, nullptr, this, nullptr);
              downloads_.erase(model);
              return task->dispose()
                  .then(this,
                        [this, model, task, succeeded, failure] {
                          task->deleteLater();
                          if (!alive_) return readyFuture();
                          auto progress = state().progress;
                          progress.erase(model);
                          auto partial = state().partial;
                          if (!succeeded && service_.hasPartial(model)) {
                            partial.insert(model);
                          } else {
                            partial.erase(model);
                          }
                          AiModelsState::Changes changes{.partial = partial, .progress = progress};
                          if (succeeded) {
                            auto downloaded = state().downloaded;
                            downloaded.insert(model);
                            changes.downloaded = downloaded;
                          } else if (failure) {
                            auto failed = state().failed;
                            failed.insert(model);
                            auto failures = state().failures;
                            failures[model] = *failure;
                            changes.failed = failed;
                            changes.failures = failures;
                          }
                          assign(state().copyWith(std::move(changes)));
                          const AiModelKind kind = aiModelInfo(model).kind;
                          if (succeeded && !state().selected.contains(kind) && state().supported(model))
                            return select(model);
                          return readyFuture();
                        })
                  .unwrap();
            })
      .unwrap();
}

void AiModelsNotifier::cancel(AiModel model) {
  if (const auto running = downloads_.find(model); running != downloads_.end()) running->second.task->cancel();
}

QFuture<void> AiModelsNotifier::select(AiModel model) {
  if (!service_.isSupported(model)) {
    return failedFuture(std::runtime_error((aiModelInfo(model).label + " cannot run on this computer").toStdString()));
  }
  const AiModelKind kind = aiModelInfo(model).kind;
  return service_.setSelectedModel(kind, model).then(this, [this, kind, model] {
    auto selected = state().selected;
    selected[kind] = model;
    assign(state().copyWith({.selected = selected}));
  });
}

QFuture<void> AiModelsNotifier::deleteModel(AiModel model) {
  QFuture<void> stopped = readyFuture();
  if (const auto running = downloads_.find(model); running != downloads_.end()) {
    running->second.task->cancel();
    stopped = running->second.ended;
  }
  deleting_.insert(model);
  const AiModelKind kind = aiModelInfo(model).kind;
  return stopped.then(this, [this, model] { return service_.deleteModel(model); })
      .unwrap()
      .then(this,
            [this, model, kind] {
              const auto chosen = state().selected.find(kind);
              const bool wasSelected = chosen != state().selected.end() && chosen->second == model;
              return (wasSelected ? service_.setSelectedModel(kind, std::nullopt) : readyFuture())
                  .then(this, [this, model, kind, wasSelected] {
                    deleting_.erase(model);
                    auto downloaded = state().downloaded;
                    downloaded.erase(model);
                    auto partial = state().partial;
                    partial.erase(model);
                    AiModelsState::Changes changes{.downloaded = downloaded, .partial = partial};
                    if (wasSelected) {
                      auto selected = state().selected;
                      selected.erase(kind);
                      changes.selected = selected;
                    }
                    assign(state().copyWith(std::move(changes)));
                  });
            })
      .unwrap()
      .onFailed(this, [this, model](const std::exception& error) {
        deleting_.erase(model);
        qCDebug(lcAi).noquote() << "AI model delete of" << enumName(model) << "failed:" << error.what();
        throw;
      });
}

void AiModelsNotifier::dispose() {
  alive_ = false;
  for (const auto& [model, running] : downloads_) running.task->cancel();
}

}  // namespace vellora
