/*
 * Reads the headers of a parsed request and builds and serializes answers. Header lookups walk the
 * list in arrival order, and the keep-alive decision rests on the joined Connection values.
 * Answers start from the static builders; head() then adds the length and connection lines itself,
 * so a handler's headers need neither.
 */
#include "core/network/HttpMessage.h"

#include <QList>

namespace vellora {

namespace {

// Whether a comma-separated header value such as "keep-alive, Upgrade" holds `token` (case-insensitive).
bool hasToken(const QByteArray& value, const QByteArray& token) {
  const QList<QByteArray> parts = value.split(',');
  for (const QByteArray& part : parts) {
    // Whole tokens are compared after trimming: "keep-alive, Close" holds "close", while "closed"
    // does not.
    if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

// None means missing or repeated, so a caller never acts on one of two conflicting values;
// headerCount() tells the two cases apart. The comparison is exact, so the name must be given in
// lower case.
std::optional<QByteArray> HttpRequest::header(const QByteArray& lowerName) const {
  std::optional<QByteArray> found;
  for (const auto& [name, value] : headers) {
    if (name != lowerName) continue;
    if (found) return std::nullopt;
    found = value;
  }
  return found;
}

int HttpRequest::headerCount(const QByteArray& lowerName) const {
  int count = 0;
  for (const auto& header : headers) count += header.first == lowerName ? 1 : 0;
  return count;
}

// Unlike header(), repeats are joined in order: "a" and "b" become "a, b". None still means that
// the header is absent, while an empty value is returned as empty.
std::optional<QByteArray> HttpRequest::headerList(const QByteArray& lowerName) const {
  std::optional<QByteArray> joined;
  for (const auto& [name, value] : headers) {
    if (name != lowerName) continue;
    joined = joined ? *joined + ", " + value : value;
  }
  return joined;
}

bool HttpRequest::keepAlive() const {
  const QByteArray connection = headerList("connection").value_or(QByteArray());
  // "close" is tested first and wins over "keep-alive". Without either, minor version 1 stays open
  // and 0 closes.
  if (hasToken(connection, "close")) return false;
  return minorVersion >= 1 || hasToken(connection, "keep-alive");
}

HttpResponse HttpResponse::text(int status, const QByteArray& body) {
  return typed(status, "text/plain; charset=utf-8", body);
}

HttpResponse HttpResponse::json(int status, const QByteArray& body) { return typed(status, "application/json", body); }

HttpResponse HttpResponse::typed(int status, const QByteArray& contentType, const QByteArray& body) {
  HttpResponse response;
  response.status = status;
  response.headers.emplace_back("Content-Type", contentType);
  response.body = body;
  return response;
}

HttpResponse HttpResponse::empty(int status) {
  HttpResponse response;
  response.status = status;
  return response;
}

QByteArray HttpResponse::serialize(bool keepAlive, bool headRequest) const {
  return headRequest ? head(keepAlive) : head(keepAlive) + body;
}

// The result ends with the blank line, so the body can follow directly or be sent separately.
QByteArray HttpResponse::head(bool keepAlive) const {
  QByteArray out;
  out.reserve(160);
  out += "HTTP/1.1 ";
  out += QByteArray::number(status);
  out += ' ';
  out += httpReasonPhrase(status);
  out += "\r\n";
  for (const auto& [name, value] : headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  // Taken from the body even when a HEAD answer leaves it out, so the client learns the size a GET
  // would have.
  out += "Content-Length: ";
  out += QByteArray::number(body.size());
  out += "\r\n";
  out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  out += "\r\n";
  return out;
}

const char* httpReasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    // The status line still gets a phrase; the number before it is what clients act on.
    default:
      return "Unknown";
  }
}

}  // namespace vellora
