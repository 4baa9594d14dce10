#pragma once

#include <stdexcept>
#include <string>

namespace vellora {

// Why a model file could not be downloaded, for the screen to choose its sentence.
enum class ModelDownloadFailure {
  refused,          // the address is not one downloads may use (not HTTPS, or a redirect elsewhere)
  network,          // the hub could not be reached or the connection broke
  stalled,          // the hub sent (almost) nothing for the stall timeout
  server,           // the hub answered with an error status
  redirectLoop,     // the hub redirected more often than a download follows
  tooLarge,         // the file grew well past the size of its model
  notFound,         // the hub has no such file (404): a retry cannot help
  verification,     // the file is not the one the hub announced (length, SHA-256, GGUF layout)
  diskFull,         // no space left for the file
  cacheUnwritable,  // the model cache folder cannot be written
};

// A failed download of one file; the message is the exact text for the debug log.
class ModelDownloadError : public std::runtime_error {
 public:
  ModelDownloadError(ModelDownloadFailure failure, const std::string& message)
      : std::runtime_error(message), failure_(failure) {}
  [[nodiscard]] ModelDownloadFailure failure() const { return failure_; }

 private:
  ModelDownloadFailure failure_;
};

// The download was cancelled; not a failure.
class ModelDownloadCancelled : public std::runtime_error {
 public:
  ModelDownloadCancelled() : std::runtime_error("download cancelled") {}
};

}  // namespace vellora
