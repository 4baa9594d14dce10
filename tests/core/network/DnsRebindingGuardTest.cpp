/*
 * Runs a table of Host and Origin values through one static check. A request passes when its Host
 * is exactly a loopback name or address with an optional valid port, and its Origin, if there is
 * one, is an http or https origin of such a host.
 */
#include <gtest/gtest.h>

#include "core/network/DnsRebindingGuard.h"

using namespace vellora;

namespace {

// An empty optional means the header is absent, which differs from an empty value: a missing
// Origin passes, an empty one is refused. For Host both are refused.
struct GuardCase {
  std::optional<QByteArray> host;
  std::optional<QByteArray> origin;
  bool allowed;
};

TEST(DnsRebindingGuardTest, OnlyExactLoopbackNamesPass) {
  const std::vector<GuardCase> cases = {
      {"127.0.0.1:4433", std::nullopt, true},
      {"127.0.0.1", std::nullopt, true},
      {"localhost", std::nullopt, true},
      {"LocalHost:80", std::nullopt, true},
      {"[::1]:4433", std::nullopt, true},
      {"[::1]", std::nullopt, true},
      {"::1", std::nullopt, true},
      {std::nullopt, std::nullopt, false},
      {"", std::nullopt, false},
      {"127.0.0.1.evil.example", std::nullopt, false},
      {"localhost.evil.example:4433", std::nullopt, false},
      {"evil.localhost", std::nullopt, false},
      {"localhost.", std::nullopt, false},
      {"127.0.0.2", std::nullopt, false},
      {"0.0.0.0", std::nullopt, false},
      {"[::2]:4433", std::nullopt, false},
      {"[::1]x", std::nullopt, false},
      {"[::1", std::nullopt, false},
      {"localhost:", std::nullopt, false},
      {"localhost:99999", std::nullopt, false},
      {"localhost:4433:1", std::nullopt, false},
      {"localhost", "http://localhost:3000", true},
      {"localhost", "https://127.0.0.1", true},
      {"localhost", "http://[::1]:8080", true},
      {"localhost", "http://LOCALHOST/", true},
      {"localhost", "null", false},
      {"localhost", "", false},
      {"localhost", "http://evil.example", false},
      {"localhost", "http://localhost.evil.example", false},
      {"localhost", "http://localhost@evil.example", false},
      {"localhost", "http://localhost/path", false},
      {"localhost", "localhost", false},
      {"evil.example", "http://localhost", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host.value_or("<none>").toStdString() + " / " + c.origin.value_or("<none>").toStdString());
    EXPECT_EQ(DnsRebindingGuard::allows(c.host, c.origin), c.allowed);
  }
}

}  // namespace
