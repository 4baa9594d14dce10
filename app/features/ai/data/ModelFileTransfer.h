#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "features/ai/data/ModelHub.h"

namespace vellora {

class GrowingFileHash;

// One HTTP transfer of one model file into its partial file, with libcurl, on the thread that calls run().
//
//   ModelFileTransfer transfer(url, settings, "/cache/entry/model.gguf.part", onBytes);
//   ModelFileTransfer::Result result = transfer.run();  // blocks this (worker) thread; cancel() from any thread
//
// A partial file that already holds N bytes is resumed with "Range: bytes=N-"; a 200 answer restarts it from
// zero, a 416 once more without the range. Redirects are followed up to the settings' limit, each to an address
// that isAllowedDownloadUrl accepts; one more fails as a redirect loop. A file that would grow past `maxBytes`
// (announced so, or as its bytes arrive) fails as too large before those bytes are written. A transfer that
// stays below the settings' stall rate for the stall timeout fails as stalled. What the hub announces along the way
// (length, SHA-256) comes back in the result for the caller to check; the SHA-256 of the file is computed beside the
// transfer whenever one is published. Failures throw ModelDownloadError; cancel() makes run() throw
// ModelDownloadCancelled at once. The partial file stays as it is in either case, for a later resume.
class ModelFileTransfer {
 public:
  struct Result {
    std::int64_t size = 0;                      // bytes in the file now
    std::optional<std::int64_t> announced;      // the final answer's full length (Content-Length or -Range)
    std::optional<std::int64_t> linkedSize;     // the hub's X-Linked-Size
    std::optional<QByteArray> publishedSha256;  // lower-case hex, from X-Linked-Etag or the final ETag
    QByteArray sha256;                          // lower-case hex of the file, when one was published
    QByteArray magic;                           // the file's first 4 bytes
  };

  // `onBytes` is told the file's length so far (resumed bytes included), from run()'s thread, at most every
  // few tens of milliseconds and once when the body ends.
  ModelFileTransfer(QUrl url, ModelHubSettings settings, QString partialPath, std::function<void(std::int64_t)> onBytes,
                    std::optional<std::int64_t> maxBytes = std::nullopt);
  ~ModelFileTransfer();
  ModelFileTransfer(const ModelFileTransfer&) = delete;
  ModelFileTransfer& operator=(const ModelFileTransfer&) = delete;

  Result run();
  // Stops the transfer at once; safe from any thread, before or during run().
  void cancel();

 private:
  // One request and its answer; gives the answer's status.
  long perform(const QUrl& url, bool withRange);
  std::size_t onHeader(const char* data, std::size_t size);
  std::size_t onBody(const char* data, std::size_t size);
  bool startBody();
  void reportBytes(bool force);
  [[noreturn]] void failWrite(const QString& what);

  QUrl url_;
  ModelHubSettings settings_;
  QString partialPath_;
  std::function<void(std::int64_t)> onBytes_;
  std::optional<std::int64_t> maxBytes_;

  std::atomic<bool> cancelled_{false};
  std::mutex multiLock_;  // guards multi_ for cancel() from another thread
  void* multi_ = nullptr;
  void* easy_ = nullptr;
  int fd_ = -1;

  // Per answer.
  long status_ = 0;
  std::optional<std::int64_t> contentLength_;
  std::optional<std::int64_t> rangeStart_;
  std::optional<std::int64_t> rangeTotal_;
  std::optional<QByteArray> etag_;
  bool bodyStarted_ = false;
  // Across the redirects.
  std::optional<QByteArray> linkedEtag_;
  std::optional<std::int64_t> linkedSize_;

  std::int64_t offset_ = 0;   // bytes in the file before this answer's body
  std::int64_t written_ = 0;  // bytes of this answer's body written
  std::int64_t lastReport_ = -1;
  std::int64_t lastReportMs_ = 0;
  int writeErrno_ = 0;
  bool tooLarge_ = false;                  // the body was stopped at maxBytes_
  std::unique_ptr<GrowingFileHash> hash_;  // while a published hash is to be checked
};

}  // namespace vellora
