#include "features/ai/data/GrowingFileHash.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellora {

namespace {

constexpr std::size_t kReadBytes = 1 << 20;

}  // namespace

GrowingFileHash::GrowingFileHash(int fd) : fd_(fd), thread_([this] { run(); }) {}

GrowingFileHash::~GrowingFileHash() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void GrowingFileHash::grew(std::int64_t size) {
  {
    const std::lock_guard lock(mutex_);
    available_ = size;
  }
  changed_.notify_one();
}

QByteArray GrowingFileHash::finish(std::int64_t size) {
  {
    const std::lock_guard lock(mutex_);
    available_ = size;
    finishing_ = true;
  }
  changed_.notify_all();
  thread_.join();
  if (readErrno_ != 0) {
    throw std::runtime_error(std::string("could not read the downloaded file back: ") + std::strerror(readErrno_));
  }
  return digest_;
}

void GrowingFileHash::run() {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  std::vector<char> buffer(kReadBytes);
  std::int64_t hashed = 0;
  for (;;) {
    std::int64_t until = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || finishing_ || available_ > hashed; });
      if (stopping_) return;
      if (finishing_ && available_ <= hashed) break;
      until = available_;
    }
    while (hashed < until) {
      const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kReadBytes, until - hashed));
      const ssize_t got = ::pread(fd_, buffer.data(), want, hashed);
      if (got <= 0) {
        readErrno_ = got < 0 ? errno : EIO;
        return;
      }
      EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got));
      hashed += got;
    }
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  digest_ = QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex();
}

}  // namespace vellora
