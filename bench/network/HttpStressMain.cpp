// Stress program for the loopback HTTP layer and the MCP endpoint: what clients see, and what the server holds,
// when they misbehave or arrive all at once. Run by hand; it prints figures, it asserts nothing.
//   stalled  clients that send a tool call with a 4 MB answer and never read it: the server's RSS while they
//            wait, and after they have closed (stalled-tasks: the answer is a task list from a database)
//   burst    connections that arrive at once while every answer takes 300 ms: how many got 200, 503 or no
//            answer at all, and the slowest connect
//   stop     a graceful stop with writes in flight: how many clients got their answer
// Usage: http-stress [stalled|stalled-tasks|burst|stop]... [--clients N]   (all scenarios when none is named;
// memory figures are only comparable from one scenario per run, since each leaves the heap shaped its own way)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QPromise>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/network/LoopbackHttpServer.h"
#include "core/platform/HeapRetention.h"
#include "core/utils/Futures.h"
#include "features/mcp/protocol/StreamableHttpEndpoint.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "mcp/TaskDatabase.h"

namespace {

using namespace vellora;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double residentMb() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return static_cast<double>(fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE)) / 1e6;
}

// Runs the event loop (and so the server) for `ms` milliseconds, from the main thread.
void serveFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until `done` holds or `ms` milliseconds have passed.
template <typename Done>
void serveUntil(Done done, int ms) {
  const auto start = Clock::now();
  while (!done() && msSince(start) < ms) serveFor(10);
}

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void sendAll(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Reads one response whose body is framed by Content-Length; its status, or 0 when the connection closed or
// failed first.
int readStatus(int fd, std::string* headOut = nullptr) {
  std::string buffer;
  char chunk[65536];
  for (;;) {
    const std::size_t headEnd = buffer.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      const std::size_t field = buffer.find("Content-Length: ");
      const std::size_t length = field == std::string::npos ? 0 : std::stoul(buffer.substr(field + 16, 20));
      if (buffer.size() >= headEnd + 4 + length) {
        if (headOut != nullptr) *headOut = buffer.substr(0, headEnd);
        return std::stoi(buffer.substr(9, 3));
      }
    }
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return 0;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string mcpPost(const std::string& body, const std::string& session) {
  std::string request =
      "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nAccept: application/json\r\n";
  if (!session.empty()) request += "Mcp-Session-Id: " + session + "\r\n";
  return request + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kInitialize =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{}}})";

// A protocol server with one tool, "blob", whose answer is `megabytes` of text built afresh on every call, as
// a large list is.
std::unique_ptr<McpProtocolServer> blobServer(int megabytes) {
  auto tool = std::make_shared<McpTool>();
  tool->name = "blob";
  tool->description = "A large answer.";
  tool->inputSchema = nlohmann::ordered_json::parse(R"({"type":"object","properties":{}})");
  tool->handler = [megabytes](const nlohmann::ordered_json&) {
    return readyFuture(McpToolResult::okText('"' + std::string(megabytes * 1024 * 1024, 'x') + '"'));
  };
  auto server = std::make_unique<McpProtocolServer>(McpImplementation{"stress", "1"});
  server->registerTool(tool);
  return server;
}

// Clients that open a session, send `call` and never read its answer.
void stalled(int clients, int port, const std::string& call, const char* what) {
  // One call read whole first, so caches are warm before the baseline.
  std::size_t answerBytes = 0;
  std::thread warmUp([&] {
    const int fd = connectTo(port);
    std::string head;
    sendAll(fd, mcpPost(kInitialize, ""));
    readStatus(fd, &head);
    const std::string session = head.substr(head.find("Mcp-Session-Id: ") + 16, 32);
    sendAll(fd, mcpPost(call, session));
    readStatus(fd, &head);
    answerBytes = std::stoul(head.substr(head.find("Content-Length: ") + 16, 20));
    ::close(fd);
  });
  serveUntil([&] { return answerBytes > 0; }, 30'000);
  warmUp.join();
  serveFor(100);
  const double before = residentMb();

  std::atomic<int> sent{0};
  std::atomic<bool> release{false};
  std::thread driver([&] {
    std::vector<int> fds;
    for (int i = 0; i < clients; ++i) {
      const int fd = connectTo(port);
      std::string head;
      sendAll(fd, mcpPost(kInitialize, ""));
      readStatus(fd, &head);
      const std::size_t at = head.find("Mcp-Session-Id: ");
      const std::string session = head.substr(at + 16, 32);
      sendAll(fd, mcpPost(call, session));
      fds.push_back(fd);
      ++sent;
    }
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const int fd : fds) ::close(fd);
  });
  serveUntil([&] { return sent == clients; }, 60'000);
  serveFor(1000);
  const double held = residentMb();
  release = true;
  driver.join();
  serveFor(2000);
  std::printf(
      "stalled: %d clients never reading %s (%.1f MB): RSS %.0f MB before, %.0f MB while they wait, "
      "%.0f MB after they closed\n",
      clients, what, static_cast<double>(answerBytes) / 1e6, before, held, residentMb());
}

void stalledOnBlobs(int clients) {
  StreamableHttpEndpoint endpoint("127.0.0.1", 0, "/mcp", [] { return blobServer(4); });
  stalled(clients, endpoint.start().result(),
          R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"blob","arguments":{}}})", "a 4 MB answer");
}

// As the application answers: list_tasks over a task database, 85 tasks of 47,000 characters (about 4 MB).
void stalledOnTasks(int clients) {
  bench::TaskDatabase database{QString()};
  const std::int64_t project = database.seedLongDescriptions(85, 47'000);
  const std::unique_ptr<PathwiseMcpServer> server = database.endpoint(0);
  const int port = server->start().result();
  stalled(clients, port,
          R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_tasks","arguments":{"project_id":)" +
              std::to_string(project) + "}}}",
          "a 4 MB task list");
}

// A plain server whose every answer takes 300 ms, as when the database is busy.
std::unique_ptr<LoopbackHttpServer> slowServer(int* port) {
  auto server = std::make_unique<LoopbackHttpServer>([](const HttpRequest&) {
    auto promise = std::make_shared<QPromise<HttpResponse>>();
    promise->start();
    QTimer::singleShot(300, [promise] {
      promise->addResult(HttpResponse::text(200, "ok"));
      promise->finish();
    });
    return promise->future();
  });
  *port = server->listen(QHostAddress::LocalHost, 0);
  return server;
}

void burst(int clients) {
  int port = 0;
  const auto server = slowServer(&port);
  std::vector<int> statuses(static_cast<std::size_t>(clients), -1);
  std::vector<double> connectMs(static_cast<std::size_t>(clients), 0);
  std::atomic<int> finished{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      while (!go) std::this_thread::yield();
      const auto start = Clock::now();
      const int fd = connectTo(port);
      connectMs[static_cast<std::size_t>(c)] = msSince(start);
      if (fd >= 0) {
        sendAll(fd, "GET /ok HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        statuses[static_cast<std::size_t>(c)] = readStatus(fd);
        ::close(fd);
      }
      ++finished;
    });
  }
  go = true;
  serveUntil([&] { return finished == clients; }, 60'000);
  for (auto& thread : threads) thread.join();
  const auto count = [&](int status) { return std::count(statuses.begin(), statuses.end(), status); };
  std::printf(
      "burst: %d connections at once: %zd answered 200, %zd answered 503, %zd closed without an answer, "
      "%zd could not connect; slowest connect %.0f ms\n",
      clients, count(200), count(503), count(0), count(-1), *std::max_element(connectMs.begin(), connectMs.end()));
}

void stop(int clients) {
  // The writes wait for the test, as for the database: once all are in hand the server stops, and the database
  // delivers them 300 ms later.
  std::vector<std::shared_ptr<QPromise<HttpResponse>>> writes;
  LoopbackHttpServer server([&writes](const HttpRequest&) {
    writes.push_back(std::make_shared<QPromise<HttpResponse>>());
    writes.back()->start();
    return writes.back()->future();
  });
  const int port = server.listen(QHostAddress::LocalHost, 0);
  std::vector<int> statuses(static_cast<std::size_t>(clients), -1);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      const int fd = connectTo(port);
      sendAll(fd, "POST /write HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}");
      statuses[static_cast<std::size_t>(c)] = readStatus(fd);
      ::close(fd);
    });
  }
  serveUntil([&] { return static_cast<int>(writes.size()) == clients; }, 10'000);
  const auto start = Clock::now();
  bool done = false;
  server.stopGracefully(std::chrono::milliseconds(2000)).then([&] { done = true; });
  QTimer::singleShot(300, [&writes] {
    for (auto& write : writes) {
      write->addResult(HttpResponse::text(200, "written"));
      write->finish();
    }
  });
  serveUntil([&] { return done; }, 5'000);
  const double took = msSince(start);
  serveFor(400);  // the late answers, if nobody waited for them
  for (auto& thread : threads) thread.join();
  std::printf("stop: %d writes in flight: %zd answered 200, %zd saw the connection close; the stop took %.0f ms\n",
              clients, std::count(statuses.begin(), statuses.end(), 200),
              std::count(statuses.begin(), statuses.end(), 0), took);
}

}  // namespace

int main(int argc, char** argv) {
  HeapRetention::keepFreedMemoryForReuse();  // as the application does at start-up
  QCoreApplication app(argc, argv);
  QCommandLineParser options;
  options.addHelpOption();
  options.addOption({"clients", "Clients per scenario (default: 50 stalled, 400 in a burst, 80 at a stop).", "count"});
  options.addPositionalArgument("scenario", "stalled, stalled-tasks, burst or stop; all when none is named.");
  options.process(app);
  QStringList scenarios = options.positionalArguments();
  if (scenarios.isEmpty()) scenarios = {"stalled", "stalled-tasks", "burst", "stop"};
  const auto clients = [&](int fallback) {
    return options.isSet("clients") ? options.value("clients").toInt() : fallback;
  };
  for (const QString& scenario : scenarios) {
    if (scenario == "stalled") {
      stalledOnBlobs(clients(50));
    } else if (scenario == "stalled-tasks") {
      stalledOnTasks(clients(50));
    } else if (scenario == "burst") {
      burst(clients(400));
    } else if (scenario == "stop") {
      stop(clients(80));
    } else {
      std::fprintf(stderr, "http-stress: unknown scenario %s\n", qPrintable(scenario));
      return 2;
    }
  }
  return 0;
}
