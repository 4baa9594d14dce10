#include "features/mcp/protocol/StreamableHttpEndpoint.h"

#include <QHostAddress>
#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <tuple>

#include "core/network/DnsRebindingGuard.h"
#include "core/utils/Futures.h"
#include "features/mcp/protocol/JsonRpc.h"
#include "features/mcp/protocol/McpProtocolVersion.h"

namespace vellora {

namespace {

using json = nlohmann::ordered_json;

HttpResponse jsonRpcRefusal(int status, int code, const std::string& message) {
  return HttpResponse::json(status, JsonRpc::serialize(JsonRpc::error(nullptr, code, message)));
}

// The media type of a header value, without parameters and lower-cased ("application/json").
QByteArray mediaType(const QByteArray& value) {
  const qsizetype semicolon = value.indexOf(';');
  return (semicolon < 0 ? value : value.left(semicolon)).trimmed().toLower();
}

// Whether an Accept header lets us answer with application/json. No header accepts anything.
bool acceptsJson(const std::optional<QByteArray>& accept) {
  if (!accept) return true;
  const QList<QByteArray> ranges = accept->split(',');
  for (const QByteArray& range : ranges) {
    const QByteArray type = mediaType(range);
    if (type == "application/json" || type == "application/*" || type == "*/*") return true;
  }
  return false;
}

HttpResponse methodNotAllowed() {
  HttpResponse response = HttpResponse::text(405, "Method not allowed");
  response.headers.emplace_back("Allow", "POST, DELETE");
  return response;
}

}  // namespace

StreamableHttpEndpoint::StreamableHttpEndpoint(QString host, quint16 port, QString path, ServerFactory factory,
                                               HttpLimits limits, QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      requestedPort_(port),
      path_(path.toUtf8()),
      factory_(std::move(factory)),
      http_([this](const HttpRequest& request) { return handle(request); }, limits, this),
      clock_([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }) {}

QFuture<int> StreamableHttpEndpoint::start() {
  return immediateFuture([this] {
    const QHostAddress address(host_);
    if (address.isNull()) throw HttpListenError("Could not listen on " + host_.toStdString() + ": not an address");
    return static_cast<int>(http_.listen(address, requestedPort_));
  });
}

void StreamableHttpEndpoint::stop() {
  http_.close();
  sessions_.clear();
}

QFuture<void> StreamableHttpEndpoint::stopGracefully(std::chrono::milliseconds budget,
                                                     std::chrono::milliseconds answersLimit) {
  // A call in flight does not need its session (McpProtocolServer::handle), and no new one will start.
  sessions_.clear();
  return http_.stopGracefully(budget, answersLimit);
}

QFuture<HttpResponse> StreamableHttpEndpoint::handle(const HttpRequest& request) {
  if (activity_) activity_();
  if (!DnsRebindingGuard::allows(request.header("host"), request.header("origin")) ||
      request.headerCount("origin") > 1) {
    return readyFuture(HttpResponse::text(403, DnsRebindingGuard::kForbiddenMessage));
  }
  if (request.path != path_) return readyFuture(HttpResponse::text(404, "Not found"));
  if (request.method == "POST") return post(request);
  if (request.method == "DELETE") return readyFuture(remove(request));
  return readyFuture(methodNotAllowed());
}

QFuture<HttpResponse> StreamableHttpEndpoint::post(const HttpRequest& request) {
  if (!acceptsJson(request.headerList("accept"))) {
    return readyFuture(
        jsonRpcRefusal(406, JsonRpc::kServerError, "Not Acceptable: the client must accept application/json"));
  }
  if (mediaType(request.header("content-type").value_or(QByteArray())) != "application/json") {
    return readyFuture(
        jsonRpcRefusal(415, JsonRpc::kServerError, "Unsupported Media Type: the body must be application/json"));
  }
  auto parsed = JsonRpc::parse(request.body);
  if (auto* refusal = std::get_if<JsonRpc::Refusal>(&parsed)) {
    return readyFuture(HttpResponse::json(400, JsonRpc::serialize(refusal->response)));
  }
  auto& message = std::get<JsonRpc::Message>(parsed);

  if (message.kind == JsonRpc::Kind::Request && message.method == "initialize") {
    // A new session; a session id sent along is ignored, the client gets a new one.
    if (auto refusal = refusalForNewSession()) return readyFuture(std::move(*refusal));
    auto server = factory_();
    const QByteArray response = server->handle(message.id, message.method, message.params).result();
    if (!server->protocolVersion()) return readyFuture(HttpResponse::json(200, response));  // refused: no session
    return readyFuture(openSession(std::move(server), response));
  }

  auto session = sessionFor(request);
  if (auto* refusal = std::get_if<HttpResponse>(&session)) return readyFuture(std::move(*refusal));
  Session& live = *std::get<std::shared_ptr<Session>>(session);
  if (message.kind != JsonRpc::Kind::Notification || message.method != "notifications/initialized") live.used = true;
  if (message.kind != JsonRpc::Kind::Request) return readyFuture(HttpResponse::empty(202));

  const auto& server = live.server;
  auto answer = server->handle(message.id, message.method, message.params);
  const auto toHttp = [](const QByteArray& response) { return HttpResponse::json(200, response); };
  if (answer.isFinished()) return readyFuture(toHttp(answer.result()));  // most calls: no continuation to set up
  return answer.then(toHttp);
}

HttpResponse StreamableHttpEndpoint::remove(const HttpRequest& request) {
  auto session = sessionFor(request);
  if (auto* refusal = std::get_if<HttpResponse>(&session)) return std::move(*refusal);
  sessions_.erase(request.header("mcp-session-id")->toStdString());
  return HttpResponse::empty(200);
}

std::variant<std::shared_ptr<StreamableHttpEndpoint::Session>, HttpResponse> StreamableHttpEndpoint::sessionFor(
    const HttpRequest& request) {
  const auto id = request.header("mcp-session-id");
  if (!id) {
    return jsonRpcRefusal(400, JsonRpc::kServerError,
                          request.headerCount("mcp-session-id") > 1 ? "Bad Request: more than one Mcp-Session-Id header"
                                                                    : "Bad Request: Mcp-Session-Id header is required");
  }
  const auto found = sessions_.find(id->toStdString());
  if (found == sessions_.end()) return jsonRpcRefusal(404, JsonRpc::kSessionNotFound, "Session not found");

  if (request.headerCount("mcp-protocol-version") > 0) {
    const auto version = request.header("mcp-protocol-version");
    if (!version || !McpProtocolVersion::isSupported(version->toStdString())) {
      return jsonRpcRefusal(400, JsonRpc::kServerError,
                            "Bad Request: Unsupported protocol version: " + version.value_or("").toStdString() +
                                " (supported versions: " + McpProtocolVersion::supportedList() + ")");
    }
  }
  found->second->lastUseMs = clock_();
  return found->second;
}

std::optional<HttpResponse> StreamableHttpEndpoint::refusalForNewSession() {
  if (sessions_.size() < kMaxSessions) return std::nullopt;
  const auto bare = std::min_element(sessions_.begin(), sessions_.end(), [](const auto& a, const auto& b) {
    return std::tuple(a.second->used, a.second->opening) < std::tuple(b.second->used, b.second->opening);
  });
  if (!bare->second->used) {
    sessions_.erase(bare);
    return std::nullopt;
  }
  const auto idlest = std::min_element(sessions_.begin(), sessions_.end(), [](const auto& a, const auto& b) {
    return std::tuple(a.second->lastUseMs, a.second->opening) < std::tuple(b.second->lastUseMs, b.second->opening);
  });
  const qint64 idleMs = clock_() - idlest->second->lastUseMs;
  if (idleMs >= sessionIdleAge_.count()) {
    sessions_.erase(idlest);
    return std::nullopt;
  }
  // The wait until the session unused longest may make way, in whole seconds.
  const qint64 waitSeconds = (sessionIdleAge_.count() - idleMs + 999) / 1000;
  HttpResponse refusal = jsonRpcRefusal(503, JsonRpc::kServerError, "Service Unavailable: too many open sessions");
  refusal.headers.emplace_back("Retry-After", QByteArray::number(waitSeconds));
  return refusal;
}

HttpResponse StreamableHttpEndpoint::openSession(std::unique_ptr<McpProtocolServer> server,
                                                 const QByteArray& response) {
  std::string id = newSessionId();
  while (sessions_.count(id) > 0) id = newSessionId();
  auto session = std::make_shared<Session>();
  session->server = std::move(server);
  session->lastUseMs = clock_();
  session->opening = ++openings_;
  sessions_.emplace(id, std::move(session));

  HttpResponse answer = HttpResponse::json(200, response);
  answer.headers.emplace_back("Mcp-Session-Id", QByteArray::fromStdString(id));
  return answer;
}

std::string StreamableHttpEndpoint::newSessionId() const {
  // 128 bits from the operating system's cryptographic source, as 32 hexadecimal digits.
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex().toStdString();
}

}  // namespace vellora
