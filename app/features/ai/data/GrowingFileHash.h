#pragma once

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vellora {

// The SHA-256 of a file that another thread is appending to, computed on a thread of its own from the bytes
// already written (read back from the page cache), so hashing runs beside the transfer instead of after it or
// inside its write callback. Starts at byte 0, so bytes that were there before (a resumed download) count too.
//
//   GrowingFileHash hash(fd);
//   ... write(fd, ...); hash.grew(bytesInFile);  // after each write
//   QByteArray hex = hash.finish(bytesInFile);    // waits for the rest; throws std::runtime_error on a read error
class GrowingFileHash {
 public:
  // `fd` stays open and is only read (pread) until finish() returns or the hash is destroyed.
  explicit GrowingFileHash(int fd);
  ~GrowingFileHash();
  GrowingFileHash(const GrowingFileHash&) = delete;
  GrowingFileHash& operator=(const GrowingFileHash&) = delete;

  // The file now holds `size` bytes.
  void grew(std::int64_t size);
  // Hashes up to `size` bytes and gives the lower-case hex digest.
  QByteArray finish(std::int64_t size);

 private:
  void run();

  int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t available_ = 0;
  bool finishing_ = false;
  bool stopping_ = false;
  int readErrno_ = 0;
  QByteArray digest_;
  std::thread thread_;  // last: started once the rest is set
};

}  // namespace vellora
