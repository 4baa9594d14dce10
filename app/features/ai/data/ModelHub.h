#pragma once

#include <QUrl>
#include <chrono>

#include "features/ai/data/AiModel.h"

namespace vellora {

// Where and how model files are fetched. The address is the public model hub unless a setting names another;
// files come only over HTTPS, plain HTTP being allowed to a loopback address alone (a test's own hub).
struct ModelHubSettings {
  static constexpr const char* kDefaultAddress = "https://huggingface.co";

  QUrl address{QString::fromLatin1(kDefaultAddress)};
  std::chrono::seconds stallTimeout{30};    // a transfer that stays below stallRate for this long fails
  long stallRate = 1024;                    // bytes per second; a slower trickle counts as a stall
  std::chrono::seconds connectTimeout{30};  // to reach the hub or a host it redirects to
  int maxRedirects = 5;
};

// Whether `url` is http:// to 127.0.0.1, [::1] or localhost.
[[nodiscard]] bool isLoopbackHttp(const QUrl& url);
// Whether a download may fetch `url`: HTTPS, or loopback HTTP when the hub itself is a loopback HTTP address.
[[nodiscard]] bool isAllowedDownloadUrl(const QUrl& url, const QUrl& hub);
// The file's download address: the hub's address followed by the source's resolve path, each segment
// percent-encoded. Throws ModelDownloadError (refused) when the hub's address is not allowed.
[[nodiscard]] QUrl resolveUrl(const QUrl& hub, const AiFileSource& source);

}  // namespace vellora
