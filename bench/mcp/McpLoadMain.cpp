// Load program for the MCP endpoint: sends tools/call requests on 1 and 4 keep-alive connections and prints
// requests per second with p50/p99 latency, next to a bare HTTP echo served by the same HTTP layer on the main
// thread (the endpoint has a thread of its own; the tools' bodies run on the main thread). The tools run over a
// temporary task database with 1,000 tasks in project 1, or over in-memory tasks with --in-memory (the protocol
// layer alone).
// Then the mixed load: 4 connections of list_tasks while 1 connection runs create_task, with the lists' p99
// against their p99 alone.
// With --large it then measures how long pings wait while another session lists a project whose answer is about
// 95 MB (2,000 tasks with long descriptions).
// Usage: mcp-load [--requests N] [--only TEXT] [--in-memory] [--large]   (requests per connection and scenario)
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

#include "BenchRunner.h"
#include "InMemoryTaskToolHandlers.h"
#include "McpLoadClient.h"
#include "TaskDatabase.h"
#include "core/network/LoopbackHttpServer.h"
#include "core/startup/HeapRetention.h"
#include "core/utils/Futures.h"
#include "features/mcp/tools/PathwiseMcpServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace vellora::bench;

// 4 connections of list_tasks while 1 connection creates tasks in another project.
constexpr const char* kMixed = "mixed list_tasks + create_task";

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

// Connections that send one scenario's request over and over, all at the same time as the other groups of a run.
struct Group {
  const Scenario* scenario;
  int connections;
  // Sends until the other groups have finished instead of a set number of requests (the load beside them).
  bool background = false;
};

// Runs the groups at once and measures each. A foreground connection sends `requests` timed requests after a
// tenth as many untimed ones; a background connection times everything it sends while the foreground lasts.
std::vector<Measured> run(const std::vector<Group>& groups, int requests) {
  struct Connection {
    const Group* group;
    std::vector<double> latencies;
    long long sent = 0;
    std::string error;
  };
  std::vector<Connection> connections;
  for (const Group& group : groups) {
    for (int c = 0; c < group.connections; ++c) connections.push_back({&group, {}, 0, {}});
  }
  std::atomic<int> foreground{0};
  for (const Connection& connection : connections) foreground += connection.group->background ? 0 : 1;
  std::vector<std::thread> threads;
  const auto started = Clock::now();
  for (Connection& connection : connections) {
    threads.emplace_back([&] {
      const Group& group = *connection.group;
      try {
        BlockingClient client(group.scenario->port);
        const std::string session = group.scenario->mcp ? openSession(client) : "";
        const std::string request = post(group.scenario->path, group.scenario->body, session);
        const int warmUp = group.background ? 0 : requests / 10;
        for (; connection.sent < warmUp; ++connection.sent) client.exchange(request);
        connection.latencies.reserve(static_cast<std::size_t>(requests));
        for (int i = 0; group.background ? foreground > 0 : i < requests; ++i, ++connection.sent) {
          const auto begin = Clock::now();
          const std::string response = client.exchange(request);
          connection.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
          if (response.compare(0, 12, "HTTP/1.1 200") != 0) throw std::runtime_error(response.substr(0, 200));
        }
      } catch (const std::exception& error) {
        connection.error = error.what();
      }
      if (!group.background) --foreground;
    });
  }
  for (auto& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::vector<Measured> measured;
  for (const Group& group : groups) {
    std::vector<double> all;
    long long total = 0;  // warm-up requests are inside the wall time, so they count too
    for (const Connection& connection : connections) {
      if (connection.group != &group) continue;
      if (!connection.error.empty())
        throw std::runtime_error(std::string(group.scenario->name) + ": " + connection.error);
      all.insert(all.end(), connection.latencies.begin(), connection.latencies.end());
      total += connection.sent;
    }
    std::sort(all.begin(), all.end());
    auto at = [&](double q) {
      return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(q * all.size()))];
    };
    measured.push_back({static_cast<double>(total) / seconds, at(0.50), at(0.99)});
  }
  return measured;
}

Measured run(const Scenario& scenario, int connections, int requests) {
  return run({{&scenario, connections}}, requests).front();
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
  // The writes of the create scenarios go to a project of their own, which the lists do not show.
  const std::int64_t writeProject =
      database ? vellora::bench::awaitResult(database->projects().createProject(QStringLiteral("Writes"))).id : 2;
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
      {"tools/call create_task", mcpPort, "/mcp",
       toolCall("create_task", R"({"project_id":)" + std::to_string(writeProject) + R"(,"title":"Load"})"), true},
  };
  const Scenario& listTasks = scenarios[3];
  const Scenario& createTask = scenarios[4];

  int status = 0;
  std::thread driver([&] {
    try {
      std::printf("%-38s %5s %12s %9s %9s\n", "scenario", "conns", "requests/s", "p50 ms", "p99 ms");
      double echoP50[2] = {0, 0};
      double getTaskP50[2] = {0, 0};
      double listP99Alone = 0;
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
          if (&scenario == &listTasks && connections == 4) listP99Alone = m.p99Ms;
        }
      }
      if (std::string(kMixed).find(only) != std::string::npos) {
        // The lists' answers cannot be kept while the writes go on: each one after a write is read again.
        const std::vector<Measured> mixed = run({{&listTasks, 4}, {&createTask, 1, true}}, requests);
        std::printf("%-38s %5d %12.0f %9.3f %9.3f\n", "mixed: list_tasks", 4, mixed[0].requestsPerSecond,
                    mixed[0].p50Ms, mixed[0].p99Ms);
        std::printf("%-38s %5d %12.0f %9.3f %9.3f\n", "mixed: create_task beside them", 1, mixed[1].requestsPerSecond,
                    mixed[1].p50Ms, mixed[1].p99Ms);
        if (listP99Alone > 0) {
          std::printf("list_tasks p99, mixed vs alone (4 connections): x%.2f (goal <= 2.00)\n",
                      mixed[0].p99Ms / listP99Alone);
        }
      }
      for (const int slot : {0, 1}) {
        if (getTaskP50[slot] == 0) continue;  // get_task was left out by --only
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
