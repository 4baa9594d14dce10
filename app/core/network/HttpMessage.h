#pragma once

#include <QByteArray>
#include <optional>
#include <utility>
#include <vector>

namespace vellora {

// One parsed HTTP/1.x request. Header names are stored lower-cased; values without surrounding whitespace.
struct HttpRequest {
  QByteArray method;
  QByteArray target;  // as sent, e.g. "/mcp?x=1"
  QByteArray path;    // the target without its query or fragment
  int minorVersion = 1;
  std::vector<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;

  // The value of a header given exactly once; none when it is absent or repeated.
  [[nodiscard]] std::optional<QByteArray> header(const QByteArray& lowerName) const;
  [[nodiscard]] int headerCount(const QByteArray& lowerName) const;
  // All values of a list-valued header (Accept, Connection) joined by ", "; none when it is absent.
  [[nodiscard]] std::optional<QByteArray> headerList(const QByteArray& lowerName) const;
  // Whether the connection may carry another request after this one (HTTP/1.1 default, HTTP/1.0 opt-in).
  [[nodiscard]] bool keepAlive() const;
};

// One HTTP response. Content-Length and Connection are added when it is written.
struct HttpResponse {
  int status = 200;
  std::vector<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;
  bool closeConnection = false;

  static HttpResponse text(int status, const QByteArray& body);
  static HttpResponse json(int status, const QByteArray& body);
  static HttpResponse empty(int status);
  static HttpResponse typed(int status, const QByteArray& contentType, const QByteArray& body);

  // The status line and headers, ending in the blank line.
  [[nodiscard]] QByteArray head(bool keepAlive) const;
  // The bytes on the wire; a response to HEAD keeps its Content-Length but sends no body.
  [[nodiscard]] QByteArray serialize(bool keepAlive, bool headRequest = false) const;
};

[[nodiscard]] const char* httpReasonPhrase(int status);

}  // namespace vellora
