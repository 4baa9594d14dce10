#include "ModelHubTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace vellora::test {

namespace {

constexpr QByteArrayView kContentPrefix = "/cdn/";

// Sends all of `data`; false when the client has gone.
bool sendAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= sent;
  }
  return true;
}

bool sendAll(int fd, const QByteArray& data) { return sendAll(fd, data.constData(), data.size()); }

// Waits up to `ms` for the client to close or send; true when it has closed.
bool clientClosed(int fd, int ms) {
  pollfd entry{fd, POLLIN, 0};
  if (::poll(&entry, 1, ms) <= 0) return false;
  char byte = 0;
  return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

QByteArray sha256Hex(const QByteArray& content) {
  return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

QByteArray head(int status, const QByteArray& reason, const std::vector<QByteArray>& headers) {
  QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
  for (const QByteArray& line : headers) text += line + "\r\n";
  text += "Connection: close\r\n\r\n";
  return text;
}

}  // namespace

ModelHubTestServer::ModelHubTestServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0) {
    throw std::runtime_error("the test hub could not listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("the test hub has no wake pipe");
  wakeRead_ = pipeEnds[0];
  wakeWrite_ = pipeEnds[1];
  acceptor_ = std::thread([this] { acceptLoop(); });
}

ModelHubTestServer::~ModelHubTestServer() {
  stopping_ = true;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1);
  acceptor_.join();
  {
    const std::lock_guard lock(mutex_);
    for (const int client : clients_) ::shutdown(client, SHUT_RDWR);
  }
  for (std::thread& handler : handlers_) handler.join();
  ::close(listener_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

QString ModelHubTestServer::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void ModelHubTestServer::serve(const AiFileSource& source, File file) {
  auto served = std::make_shared<Served>();
  served->sha256 = sha256Hex(file.content);
  served->file = std::move(file);
  const std::lock_guard lock(mutex_);
  files_[source.path().toUtf8()] = std::move(served);
}

void ModelHubTestServer::setFault(const AiFileSource& source, Fault fault, int times) {
  const std::lock_guard lock(mutex_);
  const std::shared_ptr<Served>& served = files_.at(source.path().toUtf8());
  served->fault = fault;
  served->faultsLeft = times;
}

void ModelHubTestServer::serveModel(AiModel model, qsizetype bytesPerFile, bool redirect) {
  char seed = 'a';
  for (const AiFileSource& source : uris(model)) {
    QByteArray content = source.fileName.endsWith(QLatin1String(".gguf")) ? ggufBytes(bytesPerFile, seed)
                                                                          : QByteArray(bytesPerFile, seed);
    serve(source, {std::move(content), redirect, true, {}});
    ++seed;
  }
}

std::vector<ModelHubTestServer::Request> ModelHubTestServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<ModelHubTestServer::Request> ModelHubTestServer::requestsFor(const AiFileSource& source) const {
  std::vector<Request> matching;
  for (Request& request : requests()) {
    if (request.path == source.path().toUtf8()) matching.push_back(std::move(request));
  }
  return matching;
}

void ModelHubTestServer::clearRequests() {
  const std::lock_guard lock(mutex_);
  requests_.clear();
}

QByteArray ModelHubTestServer::ggufBytes(qsizetype size, char seed, GgufParts parts) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + (i * 7 + i / 251) % 23);
  // A sound GGUF header: the architecture key and one 8-bit tensor that fills the rest of the file from the
  // 32-byte aligned data section on.
  QByteArray header("GGUF");
  const auto put = [&header](auto value) { header.append(reinterpret_cast<const char*>(&value), sizeof value); };
  const auto putString = [&](const QByteArray& text) {
    put(std::uint64_t(text.size()));
    header.append(text);
  };
  const QByteArray name = "weights";
  put(std::uint32_t{3});
  put(std::uint64_t{parts.tensor ? 1U : 0U});
  put(std::uint64_t{parts.architecture ? 1U : 0U});
  if (parts.architecture) {
    putString("general.architecture");
    put(std::uint32_t{8});  // a string
    putString("llama");
  }
  if (parts.tensor) {
    putString(name);
    put(std::uint32_t{1});
    const qsizetype dataOffset = (header.size() + 8 + 4 + 8 + 31) / 32 * 32;
    put(std::uint64_t(std::max<qsizetype>(size - dataOffset, 0)));
    put(std::uint32_t{24});  // GGML_TYPE_I8
    put(std::uint64_t{0});
  }
  for (qsizetype i = 0; i < std::min(size, header.size()); ++i) bytes[i] = header[i];
  return bytes;
}

void ModelHubTestServer::acceptLoop() {
  while (!stopping_) {
    pollfd entries[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(entries, 2, -1) <= 0 || (entries[1].revents & POLLIN) != 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const int yes = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const std::lock_guard lock(mutex_);
    clients_.push_back(client);
    handlers_.emplace_back([this, client] { handle(client); });
  }
}

void ModelHubTestServer::handle(int client) {
  answer(client);
  const std::lock_guard lock(mutex_);
  std::erase(clients_, client);
  ::close(client);
}

void ModelHubTestServer::answer(int client) {
  QByteArray received;
  char buffer[4096];
  while (!received.contains("\r\n\r\n")) {
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    received.append(buffer, got);
  }
  const QList<QByteArray> lines = received.left(received.indexOf("\r\n\r\n")).split('\n');
  const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
  Request request{requestLine.value(1), std::nullopt};
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0 && lines[i].left(colon).trimmed().toLower() == "range") {
      request.range = lines[i].mid(colon + 1).trimmed();
    }
  }

  std::shared_ptr<Served> served;
  bool contentPath = false;
  Fault fault = Fault::none;
  {
    const std::lock_guard lock(mutex_);
    requests_.push_back(request);
    QByteArray key = request.path;
    if (key.startsWith(kContentPrefix)) {
      contentPath = true;
      key = key.mid(kContentPrefix.size() - 1);
    }
    const auto found = files_.find(key);
    if (found != files_.end()) {
      served = found->second;
      // A redirected file's fault belongs to its content answer, except the hub's own 500 and announcements.
      const bool hubAnswer = !served->file.redirect || !contentPath;
      const bool faultOfHub = served->fault == Fault::serverError || served->fault == Fault::wrongLength ||
                              served->fault == Fault::wrongHash;
      const bool applies = served->file.redirect ? (faultOfHub == hubAnswer) : true;
      if (served->faultsLeft > 0 && applies) {
        fault = served->fault;
        --served->faultsLeft;
      }
    }
  }

  const auto finish = [&] {
    ::shutdown(client, SHUT_WR);
    clientClosed(client, 1000);
  };
  if (!served || (contentPath && !served->file.redirect)) {
    sendAll(client, head(404, "Not Found", {"Content-Length: 0"}));
    return finish();
  }
  if (fault == Fault::redirectLoop) {
    sendAll(client, head(302, "Found", {"Location: " + request.path, "Content-Length: 0"}));
    return finish();
  }
  if (fault == Fault::endless || fault == Fault::hugeLength) {
    const std::vector<QByteArray> length{"Content-Length: 1000000000000"};
    if (!sendAll(client, head(200, "OK", fault == Fault::hugeLength ? length : std::vector<QByteArray>{}))) return;
    const QByteArray piece(64 * 1024, 'e');
    while (!stopping_ && sendAll(client, piece)) {
    }
    return;
  }
  if (fault == Fault::serverError) {
    sendAll(client, head(500, "Internal Server Error", {"Content-Length: 5"}) + "oops\n");
    return finish();
  }

  const QByteArray& content = served->file.content;
  const QByteArray published = fault == Fault::wrongHash ? sha256Hex(content + "other") : served->sha256;
  const qsizetype announcedSize = content.size() + (fault == Fault::wrongLength ? 1 : 0);
  std::vector<QByteArray> announcements;
  if (served->file.publishHash) announcements.push_back("X-Linked-Etag: \"" + published + '"');
  if (served->file.redirect || fault == Fault::wrongLength) {
    announcements.push_back("X-Linked-Size: " + QByteArray::number(announcedSize));
  }

  if (served->file.redirect && !contentPath) {
    const QByteArray location =
        served->file.location.isEmpty() ? kContentPrefix.toByteArray() + request.path.mid(1) : served->file.location;
    announcements.push_back("Location: " + location);
    announcements.push_back("Content-Length: 0");
    sendAll(client, head(302, "Found", announcements));
    return finish();
  }

  std::vector<QByteArray> headers;
  if (!served->file.redirect) {
    headers = announcements;
    if (served->file.publishHash) headers.push_back("ETag: \"" + published + '"');
  }
  qsizetype from = 0;
  int status = 200;
  if (fault != Fault::ignoreRange && request.range && request.range->startsWith("bytes=") &&
      request.range->endsWith('-')) {
    from = request.range->mid(6, request.range->size() - 7).toLongLong();
    if (from >= content.size()) {
      headers.push_back("Content-Range: bytes */" + QByteArray::number(content.size()));
      headers.push_back("Content-Length: 0");
      sendAll(client, head(416, "Range Not Satisfiable", headers));
      return finish();
    }
    status = 206;
    headers.push_back("Content-Range: bytes " + QByteArray::number(from) + '-' +
                      QByteArray::number(content.size() - 1) + '/' + QByteArray::number(content.size()));
  }
  headers.push_back("Content-Length: " + QByteArray::number(content.size() - from));
  headers.push_back("Accept-Ranges: bytes");
  if (!sendAll(client, head(status, status == 206 ? "Partial Content" : "OK", headers))) return;

  const char* body = content.constData() + from;
  const qsizetype length = content.size() - from;
  // Sends the body in pieces of `bytes`, one every `ms`; false when the client has gone.
  const auto trickle = [&](qsizetype bytes, int ms) {
    for (qsizetype sent = 0; sent < length && !stopping_;) {
      const qsizetype piece = std::min<qsizetype>(bytes, length - sent);
      if (!sendAll(client, body + sent, piece) || clientClosed(client, ms)) return false;
      sent += piece;
    }
    return true;
  };
  switch (fault) {
    case Fault::slow:
      if (!trickle(4096, 20)) return;
      break;
    case Fault::drip:
      if (!trickle(1, 250)) return;
      break;
    case Fault::stall:
      while (!stopping_ && !clientClosed(client, 50)) {
      }
      return;
    case Fault::dropHalfway:
      sendAll(client, body, length / 2);
      ::shutdown(client, SHUT_RDWR);
      return;
    default:
      sendAll(client, body, length);
  }
  finish();
}

}  // namespace vellora::test
