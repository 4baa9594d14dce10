#include "features/ai/data/ModelDownloadTask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <cstdio>

#include "core/utils/Futures.h"
#include "features/ai/data/ModelDownloadError.h"
#include "features/ai/data/ModelFileCheck.h"
#include "features/ai/data/ModelFileTransfer.h"

namespace vellora {

namespace {

// How much larger than its model's catalogue size a file may grow before its transfer is stopped: room for a
// catalogue that is a little behind the hub, never for a body that does not end.
constexpr std::int64_t kSizeMarginPercent = 50;

// Failures after which the partial file is of no use to a later start.
bool discardsPartial(ModelDownloadFailure failure) {
  return failure == ModelDownloadFailure::diskFull || failure == ModelDownloadFailure::cacheUnwritable ||
         failure == ModelDownloadFailure::tooLarge;
}

// Whether a part left by a failed transfer is too small to be worth resuming: empty, or, after a stall, less
// than the slowest accepted rate brings in one stall time (a hub that dripped a few bytes and gave up).
bool holdsNothingToResume(ModelDownloadFailure failure, std::int64_t partBytes, const ModelHubSettings& hub) {
  if (partBytes == 0) return true;
  return failure == ModelDownloadFailure::stalled && partBytes < hub.stallRate * hub.stallTimeout.count();
}

// Removes a partial file and its entry folder when nothing else is left in it.
void discardPartial(const QString& folder, const QString& partialPath) {
  QFile::remove(partialPath);
  QDir().rmdir(folder);
}

}  // namespace

ModelDownloadTask::ModelDownloadTask(ModelCacheManager cache, ModelHubSettings hub, QObject* parent)
    : QObject(parent), cache_(std::move(cache)), hub_(std::move(hub)) {
  qRegisterMetaType<ModelDownloadSnapshot>();
}

ModelDownloadTask::~ModelDownloadTask() {
  if (transfer_) transfer_->cancel();
  join();
}

void ModelDownloadTask::join() {
  if (worker_.joinable()) worker_.join();
  transfer_.reset();
}

void ModelDownloadTask::report(ModelDownloadStage stage, std::optional<std::int64_t> bytes) {
  stage_ = stage;
  emit snapshot({stage, bytes});
}

void ModelDownloadTask::postBytes(std::int64_t bytes) {
  latestBytes_ = bytes;
  if (bytesPosted_.exchange(true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        bytesPosted_ = false;
        if (stage_ == ModelDownloadStage::downloading) emit snapshot({stage_, latestBytes_.load()});
      },
      Qt::QueuedConnection);
}

QFuture<ModelCacheEntry> ModelDownloadTask::start(const AiFileSource& source) {
  if (cancelled_ || disposed_) return failedFuture<ModelCacheEntry>(ModelDownloadCancelled());
  join();
  if (std::optional<ModelCacheEntry> entry = cache_.lookup(source)) {
    report(ModelDownloadStage::finished);
    return readyFuture(std::move(*entry));
  }
  QString folder;
  QUrl url;
  try {
    url = resolveUrl(hub_.address, source);
    folder = cache_.prepareEntryFolder(source);
  } catch (...) {
    report(ModelDownloadStage::failed);
    return failedFuture<ModelCacheEntry>(std::current_exception());
  }
  const QString finalPath = folder + QLatin1Char('/') + source.fileName;
  const QString partialPath = finalPath + QStringLiteral(".part");
  std::optional<std::int64_t> maxBytes;
  if (const std::optional<std::int64_t> modelSize = catalogueModelSize(source)) {
    maxBytes = *modelSize + *modelSize * kSizeMarginPercent / 100;
  }
  transfer_ = std::make_shared<ModelFileTransfer>(
      url, hub_, partialPath, [this](std::int64_t bytes) { postBytes(bytes); }, maxBytes);
  report(ModelDownloadStage::downloading);

  auto promise = std::make_shared<QPromise<ModelCacheEntry>>();
  promise->start();
  QFuture<ModelCacheEntry> future = promise->future();
  worker_ = std::thread([this, transfer = transfer_, cache = cache_, source, folder, finalPath, partialPath, promise] {
    std::exception_ptr error;
    std::optional<ModelCacheEntry> entry;
    try {
      ModelFileTransfer::Result file;
      try {
        file = transfer->run();
      } catch (const ModelDownloadError& failure) {
        if (discardsPartial(failure.failure()) ||
            holdsNothingToResume(failure.failure(), QFileInfo(partialPath).size(), hub_)) {
          discardPartial(folder, partialPath);
        }
        throw;
      } catch (const ModelDownloadCancelled&) {
        // A part without a byte holds nothing to resume.
        if (QFileInfo(partialPath).size() == 0) discardPartial(folder, partialPath);
        throw;
      }
      try {
        // A loopback hub is a test's own, serving small stand-ins of the catalogue's files.
        const std::optional<std::int64_t> catalogueSize =
            isLoopbackHttp(hub_.address) ? std::nullopt : catalogueFileSize(source);
        verifyFetchedFile(file, source, partialPath, catalogueSize);
      } catch (...) {
        discardPartial(folder, partialPath);
        throw;
      }
      if (std::rename(QFile::encodeName(partialPath).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        discardPartial(folder, partialPath);
        throw ModelDownloadError(ModelDownloadFailure::cacheUnwritable,
                                 "The model cache cannot be written: " + finalPath.toStdString());
      }
      try {
        entry = cache.record(source, source.fileName);
      } catch (const std::exception& failure) {
        cache.removeSource(source);
        throw ModelDownloadError(ModelDownloadFailure::cacheUnwritable,
                                 std::string("The model cache cannot be written: ") + failure.what());
      }
    } catch (...) {
      error = std::current_exception();
    }
    // Finished through this object's queue, so that every byte report posted before is delivered first.
    QMetaObject::invokeMethod(
        this,
        [this, promise, error, entry] {
          if (error) {
            // A cancel that crossed a failure still counts as a cancel.
            bool cancelled = cancelled_;
            try {
              std::rethrow_exception(error);
            } catch (const ModelDownloadCancelled&) {
              cancelled = true;
            } catch (...) {
            }
            report(cancelled ? ModelDownloadStage::cancelled : ModelDownloadStage::failed);
            promise->setException(error);
          } else {
            report(ModelDownloadStage::finished);
            promise->addResult(*entry);
          }
          promise->finish();
        },
        Qt::QueuedConnection);
  });
  return future;
}

void ModelDownloadTask::cancel() {
  cancelled_ = true;
  if (transfer_) transfer_->cancel();
  if (stage_ != ModelDownloadStage::finished && stage_ != ModelDownloadStage::failed) {
    stage_ = ModelDownloadStage::cancelled;
  }
}

QFuture<void> ModelDownloadTask::dispose() {
  disposed_ = true;
  if (transfer_) transfer_->cancel();
  join();
  return readyFuture();
}

}  // namespace vellora
