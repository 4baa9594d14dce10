// Load program for the MCP endpoint: sends tools/call requests on 1 and 4 keep-alive connections and prints
// requests per second with p50/p99 latency, next to a bare HTTP echo served by the same HTTP layer on the same
// event loop. The tools run over a temporary task database with 1,000 tasks in project 1, or over in-memory
// tasks with --in-memory (the protocol layer alone).
// With --large it then measures how long pings wait while another session lists a project whose answer is about
// 95 MB (2,000 tasks with long descriptions).
// Usage: mcp-load [--requests N] [--only TEXT] [--in-memory] [--large]   (requests per connection and scenario)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "InMemoryTaskToolHandlers.h"
#include "TaskDatabase.h"
#include "core/network/LoopbackHttpServer.h"
#include "core/startup/HeapRetention.h"
#include "core/utils/Futures.h"
#include "features/mcp/tools/PathwiseMcpServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A blocking keep-alive HTTP client, run on its own thread so the server's event loop stays undisturbed.
class BlockingClient {
 public:
  explicit BlockingClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("connect failed");
    }
  }
  ~BlockingClient() { ::close(fd_); }
  BlockingClient(const BlockingClient&) = delete;
  BlockingClient& operator=(const BlockingClient&) = delete;

  // Sends one request and returns the whole response (head and body).
  std::string exchange(const std::string& request) {
    for (std::size_t sent = 0; sent < request.size();) {
      const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, 0);
      if (n <= 0) throw std::runtime_error("send failed");
      sent += static_cast<std::size_t>(n);
    }
    for (;;) {
      const std::size_t headEnd = buffer_.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const std::size_t field = buffer_.find("Content-Length: ");
        const std::size_t length = std::stoul(buffer_.substr(field + 16, 20));
        const std::size_t total = headEnd + 4 + length;
        if (buffer_.size() >= total) {
          std::string response = buffer_.substr(0, total);
          buffer_.erase(0, total);
          return response;
        }
      }
      char chunk[65536];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) throw std::runtime_error("connection closed");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  std::string buffer_;
};

std::string post(const std::string& path, const std::string& body, const std::string& session) {
  std::string request = "POST " + path +
                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nAccept: application/json, "
                        "text/event-stream\r\n";
  if (!session.empty()) request += "Mcp-Session-Id: " + session + "\r\nMCP-Protocol-Version: 2025-11-25\r\n";
  return request + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string openSession(BlockingClient& client) {
  const std::string response = client.exchange(post(
      "/mcp",
      R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{},)"
      R"("clientInfo":{"name":"mcp-load","version":"1"}}})",
      ""));
  const std::size_t at = response.find("Mcp-Session-Id: ");
  if (at == std::string::npos) throw std::runtime_error("initialize failed: " + response);
  return response.substr(at + 16, response.find("\r\n", at) - at - 16);
}

std::string toolCall(const std::string& name, const std::string& arguments) {
  return R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + name + R"(","arguments":)" +
         arguments + "}}";
}

struct Scenario {
  const char* name;
  int port;
  std::string path;
  std::string body;
  bool mcp;  // opens a session first
};

struct Measured {
  double requestsPerSecond;
  double p50Ms;
  double p99Ms;
};

Measured run(const Scenario& scenario, int connections, int requests) {
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
  std::vector<std::thread> threads;
  std::vector<std::string> errors(static_cast<std::size_t>(connections));
  const auto started = Clock::now();
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      try {
        BlockingClient client(scenario.port);
        const std::string session = scenario.mcp ? openSession(client) : "";
        const std::string request = post(scenario.path, scenario.body, session);
        for (int i = 0; i < requests / 10; ++i) client.exchange(request);  // warm-up
        auto& mine = latencies[static_cast<std::size_t>(c)];
        mine.reserve(static_cast<std::size_t>(requests));
        for (int i = 0; i < requests; ++i) {
          const auto begin = Clock::now();
          const std::string response = client.exchange(request);
          mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
          if (response.compare(0, 12, "HTTP/1.1 200") != 0) throw std::runtime_error(response.substr(0, 200));
        }
      } catch (const std::exception& error) {
        errors[static_cast<std::size_t>(c)] = error.what();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  for (const auto& error : errors) {
    if (!error.empty()) throw std::runtime_error(std::string(scenario.name) + ": " + error);
  }
  std::vector<double> all;
  for (const auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
  std::sort(all.begin(), all.end());
  auto at = [&](double q) { return all[std::min(all.size() - 1, static_cast<std::size_t>(q * all.size()))]; };
  // Warm-up requests are inside the wall time, so count them too.
  const double total = static_cast<double>(connections) * (requests + requests / 10);
  return {total / seconds, at(0.50), at(0.99)};
}

// One session lists the large project three times while another pings every 2 ms; prints the answer's size,
// how long each list took and the slowest ping.
void pingsDuringLargeList(int port, std::int64_t projectId) {
  std::atomic<bool> listing{true};
  std::vector<double> pings;
  std::thread pinger([&] {
    BlockingClient client(port);
    const std::string request = post("/mcp", R"({"jsonrpc":"2.0","id":1,"method":"ping"})", openSession(client));
    while (listing) {
      const auto begin = Clock::now();
      client.exchange(request);
      pings.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  BlockingClient client(port);
  const std::string request =
      post("/mcp", toolCall("list_tasks", R"({"project_id":)" + std::to_string(projectId) + "}"), openSession(client));
  std::size_t bytes = 0;
  std::vector<double> lists;
  for (int i = 0; i < 3; ++i) {
    const auto begin = Clock::now();
    bytes = client.exchange(request).size();
    lists.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }
  listing = false;
  pinger.join();
  std::sort(pings.begin(), pings.end());
  std::printf("large list: %.1f MB answered in %.0f / %.0f / %.0f ms; %zu pings meanwhile, p50 %.3f ms, max %.3f ms\n",
              static_cast<double>(bytes) / 1e6, lists[0], lists[1], lists[2], pings.size(),
              pings.empty() ? 0.0 : pings[pings.size() / 2], pings.empty() ? 0.0 : pings.back());
}

}  // namespace

int main(int argc, char** argv) {
  vellora::HeapRetention::keepFreedMemoryForReuse();  // as the application does at start-up
  QCoreApplication app(argc, argv);
  QCommandLineParser options;
  options.addHelpOption();
  options.addOption({"requests", "Timed requests per connection and scenario.", "count", "2000"});
  options.addOption({"only", "Run only the scenarios whose name holds this text (the echo always runs).", "text"});
  options.addOption({"in-memory", "Serve in-memory tasks instead of a task database."});
  options.addOption({"large", "Also measure pings during a list answer of about 95 MB (task database only)."});
  options.process(app);
  const int requests = std::max(10, options.value("requests").toInt());

  std::unique_ptr<vellora::bench::TaskDatabase> database;
  std::unique_ptr<vellora::PathwiseMcpServer> server;
  if (options.isSet("in-memory")) {
    server = std::make_unique<vellora::PathwiseMcpServer>(
        std::make_shared<vellora::bench::InMemoryTaskToolHandlers>(1000), 0);
  } else {
    database = std::make_unique<vellora::bench::TaskDatabase>(QString());
    database->seed(1000);
    server = std::make_unique<vellora::PathwiseMcpServer>(database->todos(), database->projects(), 0);
  }
  std::int64_t largeProject = 0;
  if (options.isSet("large") && database) largeProject = database->seedLongDescriptions(2000, 47'000);
  vellora::PathwiseMcpServer& mcp = *server;
  const int mcpPort = mcp.start().result();
  vellora::LoopbackHttpServer echo(
      [](const vellora::HttpRequest& request) { return readyFuture(vellora::HttpResponse::json(200, request.body)); });
  const int echoPort = echo.listen(QHostAddress::LocalHost, 0);

  const std::string getTask = toolCall("get_task", R"({"id":500})");
  const std::vector<Scenario> scenarios = {
      {"bare HTTP echo", echoPort, "/echo", getTask, false},
      {"ping", mcpPort, "/mcp", R"({"jsonrpc":"2.0","id":1,"method":"ping"})", true},
      {"tools/call get_task", mcpPort, "/mcp", getTask, true},
      {"tools/call list_tasks (1,000 tasks)", mcpPort, "/mcp", toolCall("list_tasks", R"({"project_id":1})"), true},
      {"tools/call create_task", mcpPort, "/mcp", toolCall("create_task", R"({"project_id":2,"title":"Load"})"), true},
  };

  int status = 0;
  std::thread driver([&] {
    try {
      std::printf("%-38s %5s %12s %9s %9s\n", "scenario", "conns", "requests/s", "p50 ms", "p99 ms");
      double echoP50[2] = {0, 0};
      double getTaskP50[2] = {0, 0};
      const std::string only = options.value("only").toStdString();
      for (const Scenario& scenario : scenarios) {
        if (scenario.port != echoPort && std::string(scenario.name).find(only) == std::string::npos) continue;
        for (const int connections : {1, 4}) {
          const Measured m = run(scenario, connections, requests);
          std::printf("%-38s %5d %12.0f %9.3f %9.3f\n", scenario.name, connections, m.requestsPerSecond, m.p50Ms,
                      m.p99Ms);
          const int slot = connections == 1 ? 0 : 1;
          if (scenario.port == echoPort) echoP50[slot] = m.p50Ms;
          if (scenario.body == getTask && scenario.mcp) getTaskP50[slot] = m.p50Ms;
        }
      }
      for (const int slot : {0, 1}) {
        std::printf("protocol layer vs bare echo, p50, %d connection(s): x%.2f\n", slot == 0 ? 1 : 4,
                    getTaskP50[slot] / echoP50[slot]);
      }
      if (largeProject != 0) pingsDuringLargeList(mcpPort, largeProject);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "mcp-load: %s\n", error.what());
      status = 1;
    }
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  app.exec();
  driver.join();
  return status;
}
