/*
 * Decides from the Host and Origin values alone whether a request may pass. Each value is first
 * cut down to a bare host name, and a malformed one yields none, which refuses the request. Only
 * then is the name compared with the loopback names, so the parsing must stay strict. Nothing is
 * kept between calls.
 */
#include "core/network/DnsRebindingGuard.h"

namespace vellora {

namespace {

bool isPort(const QByteArray& text) {
  // Five digits at most keep toInt() within range; an empty port, as in "localhost:", is
  // malformed.
  if (text.isEmpty() || text.size() > 5) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return text.toInt() <= 65535;
}

bool isSchemeChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

bool DnsRebindingGuard::allows(const std::optional<QByteArray>& host, const std::optional<QByteArray>& origin) {
  if (!host) return false;
  const auto name = hostName(*host);
  if (!name || !isLoopbackName(*name)) return false;
  // A request without an Origin passes on its Host alone.
  if (!origin) return true;
  const auto originName = originHostName(*origin);
  return originName && isLoopbackName(*originName);
}

std::optional<QByteArray> DnsRebindingGuard::hostName(const QByteArray& value) {
  if (value.isEmpty()) return std::nullopt;
  if (value.startsWith('[')) {
    const qsizetype close = value.indexOf(']');
    if (close < 0) return std::nullopt;
    const QByteArray rest = value.mid(close + 1);
    if (!rest.isEmpty() && !(rest.startsWith(':') && isPort(rest.mid(1)))) return std::nullopt;
    // For "[::1]:8080" the bracket closes at index 4, so three characters from index 1 give "::1".
    return value.mid(1, close - 1);
  }
  const qsizetype colons = value.count(':');
  if (colons == 0) return value;
  if (colons > 1) return value;  // a bare IPv6 address such as ::1, no port possible
  const qsizetype colon = value.indexOf(':');
  if (!isPort(value.mid(colon + 1))) return std::nullopt;
  return value.left(colon);
}

std::optional<QByteArray> DnsRebindingGuard::originHostName(const QByteArray& origin) {
  const qsizetype separator = origin.indexOf("://");
  if (separator <= 0) return std::nullopt;  // also refuses "null"
  for (qsizetype i = 0; i < separator; ++i) {
    if (!isSchemeChar(origin[i], i == 0)) return std::nullopt;
  }
  QByteArray authority = origin.mid(separator + 3);
  if (authority.endsWith('/')) authority.chop(1);
  // An origin is scheme, host and port only: a path, query, fragment or user name makes it malformed.
  for (char c : authority) {
    if (c == '/' || c == '?' || c == '#' || c == '@' || c == '\\') return std::nullopt;
  }
  if (authority.count(':') > 1 && !authority.startsWith('[')) return std::nullopt;
  return hostName(authority);
}

bool DnsRebindingGuard::isLoopbackName(const QByteArray& name) {
  const QByteArray lower = name.toLower();
  return lower == "localhost" || lower == "127.0.0.1" || lower == "::1";
}

}  // namespace vellora
