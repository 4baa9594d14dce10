#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "features/ai/data/AiModel.h"

namespace vellora::test {

// What a GGUF file's header holds; a file without either is no model the loader can take.
struct GgufParts {
  bool architecture = true;
  bool tensor = true;
};

// A stand-in for the model hub on 127.0.0.1 (a free port), serving generated files at their resolve paths on
// threads of its own, so the test's event loop stays free. Every answer closes its connection. A file is served
// either directly (its SHA-256 as the quoted ETag, as the hub serves an LFS file) or, with `redirect`, through a
// 302 to a content path that carries the hash and size in X-Linked-Etag and X-Linked-Size, as the hub sends
// large files to its CDN. Range requests ("bytes=N-") are answered 206, or 416 past the end.
class ModelHubTestServer {
 public:
  // What goes wrong with a file, for the next `times` requests of it (then it is served normally).
  enum class Fault {
    none,
    slow,          // the body trickles (4 KiB every 20 ms)
    stall,         // the head, then nothing until the client gives up
    dropHalfway,   // half of the body, then the connection closes
    serverError,   // 500
    wrongLength,   // the hub announces one byte more than it serves
    wrongHash,     // the hub publishes the hash of other content
    ignoreRange,   // a range request is answered 200 with the whole file
    endless,       // 200 without a length, and the body never ends
    hugeLength,    // 200 announcing a terabyte, and the body never ends
    drip,          // the whole length is announced, then 4 bytes a second
    redirectLoop,  // the hub redirects the file to itself, again and again
  };

  struct File {
    QByteArray content;
    bool redirect = false;
    bool publishHash = true;
    QByteArray location;  // with `redirect`: where the hub sends the client instead of its own content path
  };

  // One request as it arrived.
  struct Request {
    QByteArray path;
    std::optional<QByteArray> range;  // the Range header's value
  };

  ModelHubTestServer();
  ~ModelHubTestServer();
  ModelHubTestServer(const ModelHubTestServer&) = delete;
  ModelHubTestServer& operator=(const ModelHubTestServer&) = delete;

  // "http://127.0.0.1:<port>".
  [[nodiscard]] QString address() const;
  void serve(const AiFileSource& source, File file);
  void setFault(const AiFileSource& source, Fault fault, int times = 1);
  // Serves every file of `model`: GGUF files of `bytesPerFile` bytes each (starting with the magic), or other
  // bytes for other names.
  void serveModel(AiModel model, qsizetype bytesPerFile, bool redirect = false);

  [[nodiscard]] std::vector<Request> requests() const;
  // The requests whose path is the resolve path of `source`.
  [[nodiscard]] std::vector<Request> requestsFor(const AiFileSource& source) const;
  void clearRequests();

  using GgufParts = test::GgufParts;
  // A GGUF file of `size` bytes with a sound header (when it fits): a llama architecture and a pattern from `seed`
  // as its one tensor, or less of that as `parts` say.
  static QByteArray ggufBytes(qsizetype size, char seed = 'a', GgufParts parts = {});

 private:
  struct Served {
    File file;
    QByteArray sha256;  // hex, computed once
    Fault fault = Fault::none;
    int faultsLeft = 0;
  };

  void acceptLoop();
  void handle(int client);
  void answer(int client);

  int listener_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  quint16 port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<QByteArray, std::shared_ptr<Served>> files_;  // by resolve path
  std::vector<Request> requests_;
  std::vector<int> clients_;
  std::vector<std::thread> handlers_;
  std::thread acceptor_;
};

}  // namespace vellora::test
