#include <gtest/gtest.h>

#include "features/ai/data/ModelDownloadError.h"
#include "features/ai/data/ModelHub.h"

using namespace vellora;

namespace {

TEST(ModelHubTest, AFileIsFetchedFromItsResolvePathUnderTheHubsAddress) {
  const AiFileSource source{"unsloth/Qwen3-0.6B-GGUF", "main", "Qwen3 0.6B#1.gguf"};
  EXPECT_EQ(resolveUrl(QUrl("https://hub.example"), source).toString(QUrl::FullyEncoded),
            "https://hub.example/unsloth/Qwen3-0.6B-GGUF/resolve/main/Qwen3%200.6B%231.gguf");
  EXPECT_EQ(resolveUrl(QUrl("https://hub.example/mirror/"), source).toString(QUrl::FullyEncoded),
            "https://hub.example/mirror/unsloth/Qwen3-0.6B-GGUF/resolve/main/Qwen3%200.6B%231.gguf");
  EXPECT_EQ(ModelHubSettings().address.scheme(), "https");
}

TEST(ModelHubTest, DownloadsUseHttpsAndPlainHttpOnlyBetweenLoopbackAddresses) {
  struct Case {
    const char* url;
    const char* hub;
    bool allowed;
  };
  const Case cases[] = {
      {"https://cdn.example/file", "https://hub.example", true},
      {"http://cdn.example/file", "https://hub.example", false},
      {"http://127.0.0.1:8080/file", "https://hub.example", false},
      {"http://127.0.0.1:8080/file", "http://127.0.0.1:9", true},
      {"http://[::1]:8080/file", "http://localhost:9", true},
      {"http://cdn.example/file", "http://127.0.0.1:9", false},
      {"ftp://cdn.example/file", "https://hub.example", false},
      {"https://user:secret@cdn.example/file", "https://hub.example", false},
      {"https:///file", "https://hub.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(isAllowedDownloadUrl(QUrl(c.url), QUrl(c.hub)), c.allowed);
  }
  try {
    (void)resolveUrl(QUrl("http://hub.example"), {"a/b", "main", "c.gguf"});
    ADD_FAILURE() << "a plain HTTP hub was accepted";
  } catch (const ModelDownloadError& error) {
    EXPECT_EQ(error.failure(), ModelDownloadFailure::refused);
  }
}

}  // namespace
