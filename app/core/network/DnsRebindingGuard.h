#pragma once

#include <QByteArray>
#include <optional>

namespace vellora {

// Refuses requests that a web page could make through a rebound DNS name: the Host header, and the Origin
// header when there is one, must name one of the loopback hosts "localhost", "127.0.0.1" or "::1". Names are
// compared whole and case-insensitively after the port and IPv6 brackets are removed, so
// "127.0.0.1.evil.example" or "localhost.evil.example" never pass. The opaque Origin "null" is refused.
class DnsRebindingGuard {
 public:
  // The body of the 403 answer to a refused request.
  static constexpr const char* kForbiddenMessage = "Forbidden: blocked by DNS rebinding protection";

  [[nodiscard]] static bool allows(const std::optional<QByteArray>& host, const std::optional<QByteArray>& origin);

  // The host name of a Host header value ("name", "name:port", "[v6]", "[v6]:port" or a bare IPv6 address),
  // or none when the value is malformed.
  [[nodiscard]] static std::optional<QByteArray> hostName(const QByteArray& hostHeader);
  // The host name of an Origin header value ("scheme://authority"), or none when it is malformed or "null".
  [[nodiscard]] static std::optional<QByteArray> originHostName(const QByteArray& origin);
  [[nodiscard]] static bool isLoopbackName(const QByteArray& name);
};

}  // namespace vellora
