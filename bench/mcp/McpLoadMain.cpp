// Load program for the MCP endpoint: sends tools/call requests on 1 and 4 keep-alive connections and prints
// requests per second with p50/p99 latency, next to a bare HTTP echo served by the same HTTP layer on the main
// thread (the endpoint has a thread of its own; the tools' bodies run on the main thread). The tools run over a
// temporary task database with 1,000 tasks in project 1, or over in-memory tasks with --in-memory (the protocol
// layer alone).
// The list answer is then set against its floor in the same run, in alternating rounds at 4 connections: a bare
// server on plain sockets (FloorServer) that answers every request with the very bytes of our answer, and our
// HTTP layer answering those bytes without the protocol.
// Then the mixed loads: 4 connections of list_tasks while 1 connection runs create_task in another project,
// with the lists' p99 against their p99 alone; and 1 connection creating tasks in the project that 4 connections
// search as a user types (each write makes the searches read again), with the creates against creates alone.
// Then the cost of a new connection: initialize on a connection of its own each time, against two endpoints of
// the same in-memory tools, one that checks each connection's owner with the kernel and one that does not, in
// alternating rounds.
// With --large it then measures how long pings wait while another session lists a project whose answer is about
// 95 MB (2,000 tasks with long descriptions).
// With --peer SCRIPT (node bench/mcp/mcp_peer_server.mjs) it first measures ours side by side with a reference
// server built on the official TypeScript SDK, started over a copy of the same database: lists of 1,000 tasks,
// uncached searches with few matches over 10,000 tasks, lists beside creates, and creates beside searches; each
// printed for both with ours ÷ the peer's requests per second.
// Usage: mcp-load [--requests N] [--only TEXT] [--in-memory] [--large] [--peer SCRIPT]
//        (requests per connection and scenario)
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AwaitSearchIndex.h"
#include "BenchRunner.h"
#include "FloorServer.h"
#include "InMemoryTaskToolHandlers.h"
#include "McpLoadClient.h"
#include "TaskDatabase.h"
#include "core/network/LoopbackHttpServer.h"
#include "core/platform/HeapRetention.h"
#include "core/utils/Futures.h"
#include "features/mcp/protocol/StreamableHttpEndpoint.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/mcp/tools/PathwiseMcpTools.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace vellora::bench;

// 4 connections of list_tasks while 1 connection creates tasks in another project.
constexpr const char* kMixed = "mixed list_tasks + create_task";
// list_tasks at 4 connections against the bare floor serving the same bytes.
constexpr const char* kFloor = "list_tasks vs floor";
// initialize on a new connection each time, with and without the check of the connection's owner.
constexpr const char* kPerConnection = "initialize, a connection each";
// Rounds of ours and its floor, alternating; their medians are printed.
constexpr int kFloorRounds = 3;
// A user typing "Task 9" and on: in a project of 1,000 tasks, every search finds 1 to 111 of them.
constexpr const char* kTypedSearches[] = {"Task 9",  "Task 99", "Task 98", "Task 97",
                                          "Task 96", "Task 95", "Task 94", "Task 93"};

struct Scenario {
  const char* name;
  int port;
  std::string path;
  // Sent in turn, one per request.
  std::vector<std::string> bodies;
  bool mcp;  // opens a session first
  // Each connection starts at its own place in `bodies`, so that connections send different requests at once.
  bool staggered = false;
  // Each request on a new connection, closed after its answer.
  bool connectionEach = false;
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
    int index;  // within its group
    std::vector<double> latencies;
    long long sent = 0;
    std::string error;
  };
  std::vector<Connection> connections;
  for (const Group& group : groups) {
    for (int c = 0; c < group.connections; ++c) connections.push_back({&group, c, {}, 0, {}});
  }
  std::atomic<int> foreground{0};
  for (const Connection& connection : connections) foreground += connection.group->background ? 0 : 1;
  std::vector<std::thread> threads;
  const auto started = Clock::now();
  for (Connection& connection : connections) {
    threads.emplace_back([&] {
      const Group& group = *connection.group;
      try {
        std::optional<BlockingClient> kept;
        if (!group.scenario->connectionEach) kept.emplace(group.scenario->port);
        const auto exchange = [&](const std::string& request) {
          if (kept) return kept->exchange(request);
          BlockingClient fresh(group.scenario->port);
          return fresh.exchange(request);
        };
        const std::string session = group.scenario->mcp ? openSession(*kept) : "";
        std::vector<std::string> sequence;
        for (const std::string& body : group.scenario->bodies)
          sequence.push_back(post(group.scenario->path, body, session));
        const std::size_t first = group.scenario->staggered
                                      ? sequence.size() * static_cast<std::size_t>(connection.index) /
                                            static_cast<std::size_t>(group.connections)
                                      : 0;
        const auto request = [&](long long n) -> const std::string& {
          return sequence[(first + static_cast<std::size_t>(n)) % sequence.size()];
        };
        const int warmUp = group.background ? 0 : requests / 10;
        for (; connection.sent < warmUp; ++connection.sent) exchange(request(connection.sent));
        connection.latencies.reserve(static_cast<std::size_t>(requests));
        for (int i = 0; group.background ? foreground > 0 : i < requests; ++i, ++connection.sent) {
          const auto begin = Clock::now();
          const std::string response = exchange(request(connection.sent));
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

void print(const char* name, int connections, const Measured& m) {
  std::printf("%-38s %5d %12.0f %9.3f %9.3f\n", name, connections, m.requestsPerSecond, m.p50Ms, m.p99Ms);
}

// Each figure's median over the rounds.
Measured median(std::vector<Measured> rounds) {
  const auto of = [&](double Measured::*field) {
    std::vector<double> values;
    for (const Measured& m : rounds) values.push_back(m.*field);
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  return {of(&Measured::requestsPerSecond), of(&Measured::p50Ms), of(&Measured::p99Ms)};
}

// The whole HTTP response (head and body) that one request of `scenario` gets.
std::string responseTo(const Scenario& scenario) {
  BlockingClient client(scenario.port);
  const std::string session = scenario.mcp ? openSession(client) : "";
  return client.exchange(post(scenario.path, scenario.bodies.front(), session));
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

// The projects that the comparison with the peer uses; seeded before the peer's copy of the database is made,
// and touched by nothing else.
struct PeerProjects {
  std::int64_t lists = 0;   // 1,000 tasks
  std::int64_t search = 0;  // 10,000 tasks
  std::int64_t writes = 0;  // empty at first
};

// The reference server (`node SCRIPT`) over `database`, on a port it chooses; stopped when this object goes.
// Lives on the thread that made it.
class PeerServer {
 public:
  PeerServer(const QString& script, const QString& database) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("node"), {script, "--port", "0", "--database", database});
    // Its first start installs its packages first.
    const auto deadline = Clock::now() + std::chrono::minutes(5);
    while (port_ == 0) {
      if (Clock::now() > deadline || process_.state() == QProcess::NotRunning) {
        throw std::runtime_error("the peer server did not start: " + script.toStdString());
      }
      if (!process_.canReadLine() && !process_.waitForReadyRead(1000)) continue;
      while (process_.canReadLine()) {
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("listening ")) port_ = line.mid(10).toInt();
      }
    }
  }
  ~PeerServer() {
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  PeerServer(const PeerServer&) = delete;
  PeerServer& operator=(const PeerServer&) = delete;

  [[nodiscard]] int port() const { return port_; }

 private:
  QProcess process_;
  int port_ = 0;
};

// Runs each case against our endpoint and then the peer's, in the same run, and prints both and their ratio.
// Runs only the cases whose name holds `only` unless `only` is part of "peer".
void compareWithPeer(int ourPort, int peerPort, const PeerProjects& projects, int requests, const std::string& only) {
  struct Side {
    Scenario list, search, create, typed, createTyped;
  };
  const auto side = [&](int port) {
    const std::string lists = R"({"project_id":)" + std::to_string(projects.lists);
    Side s{{"list_tasks (1,000 tasks)", port, "/mcp", {toolCall("list_tasks", lists + "}")}, true},
           {"uncached search, 10,000 tasks", port, "/mcp", {}, true, true},
           {"create_task",
            port,
            "/mcp",
            {toolCall("create_task", R"({"project_id":)" + std::to_string(projects.writes) + R"(,"title":"Load"})")},
            true},
           {"searches as typed", port, "/mcp", {}, true},
           {"create_task in searched project",
            port,
            "/mcp",
            {toolCall("create_task", lists + R"(,"title":"Load"})")},
            true}};
    // Every search a different one, each finding one or two tasks: none is answered from what an earlier one
    // kept.
    for (int n = 1000; n < 10000; ++n) {
      s.search.bodies.push_back(toolCall("list_tasks", R"({"project_id":)" + std::to_string(projects.search) +
                                                           R"(,"search":"Task )" + std::to_string(n) + "\"}"));
    }
    for (const char* typed : kTypedSearches) {
      s.typed.bodies.push_back(toolCall("list_tasks", lists + R"(,"search":")" + typed + R"("})"));
    }
    return s;
  };
  const Side ours = side(ourPort);
  const Side peer = side(peerPort);
  std::printf("side by side with the peer, over the same data (%d requests per connection):\n", requests);
  const auto both = [](const std::string& name, int connections, const Measured& o, const Measured& p,
                       const char* goal) {
    print(("  ours: " + name).c_str(), connections, o);
    print(("  peer: " + name).c_str(), connections, p);
    std::printf("  %s, %d connection(s): ours x%.2f the peer's requests/s%s\n", name.c_str(), connections,
                o.requestsPerSecond / p.requestsPerSecond, goal);
  };
  const auto chosen = [&only](const std::string& name) {
    return std::string("peer").find(only) != std::string::npos || name.find(only) != std::string::npos;
  };
  for (const int connections : {1, 4}) {
    if (!chosen(ours.list.name)) break;
    both(ours.list.name, connections, run(ours.list, connections, requests), run(peer.list, connections, requests), "");
  }
  for (const int connections : {1, 4}) {
    if (!chosen(ours.search.name)) break;
    both(ours.search.name, connections, run(ours.search, connections, requests),
         run(peer.search, connections, requests), " (goal >= 10)");
  }
  const auto mixed = [&](const Side& s) { return run({{&s.list, 4}, {&s.create, 1, true}}, requests); };
  if (chosen("list_tasks beside create_task")) {
    const std::vector<Measured> oursMixed = mixed(ours);
    const std::vector<Measured> peerMixed = mixed(peer);
    both("list_tasks beside create_task", 4, oursMixed[0], peerMixed[0], " (goal >= 10)");
    both("create_task beside lists", 1, oursMixed[1], peerMixed[1], "");
  }
  // Last: the creates grow the project that the lists above show.
  const auto typed = [&](const Side& s) { return run({{&s.typed, 4, true}, {&s.createTyped, 1}}, requests); };
  if (chosen("create_task beside searches")) {
    const std::vector<Measured> oursTyped = typed(ours);
    const std::vector<Measured> peerTyped = typed(peer);
    both("searches as typed beside create_task", 4, oursTyped[0], peerTyped[0], "");
    both("create_task beside searches", 1, oursTyped[1], peerTyped[1], " (goal >= 1.0)");
  }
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
  options.addOption({"peer",
                     "First measure ours against the reference server SCRIPT run with node, over a copy of the "
                     "same database (task database only).",
                     "script"});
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
    server = database->endpoint(0);
  }
  // The writes of the create scenarios go to a project of their own, which the lists do not show.
  const std::int64_t writeProject =
      database ? vellora::bench::awaitResult(database->projects().createProject(QStringLiteral("Writes"))).id : 2;
  std::int64_t largeProject = 0;
  if (options.isSet("large") && database) largeProject = database->seedLongDescriptions(2000, 47'000);
  PeerProjects peerProjects;
  QTemporaryDir peerFolder;
  const QString peerDatabase = peerFolder.filePath(QStringLiteral("database3.sqlite"));
  if (options.isSet("peer") && database) {
    peerProjects = {.lists = database->seedProject(QStringLiteral("Peer lists"), 1000),
                    .search = database->seedProject(QStringLiteral("Peer search"), 10000),
                    .writes = database->seedProject(QStringLiteral("Peer writes"), 0)};
    database->copyTo(peerDatabase);
    if (!vellora::bench::awaitSearchIndex(database->database())) std::fprintf(stderr, "mcp-load: no search index\n");
  }
  vellora::PathwiseMcpServer& mcp = *server;
  const int mcpPort = mcp.start().result();
  vellora::LoopbackHttpServer echo(
      [](const vellora::HttpRequest& request) { return readyFuture(vellora::HttpResponse::json(200, request.body)); });
  const int echoPort = echo.listen(QHostAddress::LocalHost, 0);
  // Our HTTP layer answering the list's bytes without the protocol; the body is set before it is used.
  QByteArray stackFloorBody;
  vellora::LoopbackHttpServer stackFloor([&stackFloorBody](const vellora::HttpRequest&) {
    return readyFuture(vellora::HttpResponse::json(200, stackFloorBody));
  });
  const int stackFloorPort = stackFloor.listen(QHostAddress::LocalHost, 0);

  // Two endpoints of the same tools on this thread, one checking each connection's owner and one not.
  const auto inMemoryTools = std::make_shared<vellora::bench::InMemoryTaskToolHandlers>(1000);
  const auto inMemoryServer = [inMemoryTools] {
    auto made = std::make_unique<vellora::McpProtocolServer>(vellora::McpImplementation{"vellora", "1.0.0"});
    for (const auto& tool : vellora::PathwiseMcpTools::build(inMemoryTools)) made->registerTool(tool);
    return made;
  };
  vellora::StreamableHttpEndpoint checked("127.0.0.1", 0, "/mcp", inMemoryServer);
  vellora::StreamableHttpEndpoint unchecked("127.0.0.1", 0, "/mcp", inMemoryServer);
  unchecked.setOwnerCheck(nullptr);
  const int checkedPort = checked.start().result();
  const int uncheckedPort = unchecked.start().result();

  const std::string getTask = toolCall("get_task", R"({"id":500})");
  const std::vector<Scenario> scenarios = {
      {"bare HTTP echo", echoPort, "/echo", {getTask}, false},
      {"ping", mcpPort, "/mcp", {R"({"jsonrpc":"2.0","id":1,"method":"ping"})"}, true},
      {"tools/call get_task", mcpPort, "/mcp", {getTask}, true},
      {"tools/call list_tasks (1,000 tasks)", mcpPort, "/mcp", {toolCall("list_tasks", R"({"project_id":1})")}, true},
      {"tools/call create_task",
       mcpPort,
       "/mcp",
       {toolCall("create_task", R"({"project_id":)" + std::to_string(writeProject) + R"(,"title":"Load"})")},
       true},
  };
  const Scenario& listTasks = scenarios[3];
  const Scenario& createTask = scenarios[4];
  // Searches as a user types them, in project 1.
  Scenario searches{"mixed: list_tasks searches as typed", mcpPort, "/mcp", {}, true};
  for (const char* typed : kTypedSearches) {
    searches.bodies.push_back(toolCall("list_tasks", R"({"project_id":1,"search":")" + std::string(typed) + R"("})"));
  }
  // Creates in the searched project, so that each one makes the searches read again.
  const Scenario createSearched{"mixed: create_task in searched project",
                                mcpPort,
                                "/mcp",
                                {toolCall("create_task", R"({"project_id":1,"title":"Load"})")},
                                true};

  int status = 0;
  std::thread driver([&] {
    try {
      std::printf("%-38s %5s %12s %9s %9s\n", "scenario", "conns", "requests/s", "p50 ms", "p99 ms");
      double echoP50[2] = {0, 0};
      double getTaskP50[2] = {0, 0};
      double listP99Alone = 0;
      Measured createAlone{0, 0, 0};
      const std::string only = options.value("only").toStdString();
      if (peerProjects.lists != 0) {
        const PeerServer peer(options.value("peer"), peerDatabase);
        compareWithPeer(mcpPort, peer.port(), peerProjects, std::max(100, requests / 4), only);
      }
      for (const Scenario& scenario : scenarios) {
        if (scenario.port != echoPort && std::string(scenario.name).find(only) == std::string::npos) continue;
        for (const int connections : {1, 4}) {
          const Measured m = run(scenario, connections, requests);
          print(scenario.name, connections, m);
          const int slot = connections == 1 ? 0 : 1;
          if (scenario.port == echoPort) echoP50[slot] = m.p50Ms;
          if (scenario.bodies.front() == getTask && scenario.mcp) getTaskP50[slot] = m.p50Ms;
          if (&scenario == &listTasks && connections == 4) listP99Alone = m.p99Ms;
          if (&scenario == &createTask && connections == 1) createAlone = m;
        }
      }
      if (std::string(kFloor).find(only) != std::string::npos) {
        // The floors answer exactly what our list answer is, head and all.
        const std::string answer = responseTo(listTasks);
        const FloorServer floor(answer);
        const QByteArray body = QByteArray::fromStdString(answer.substr(answer.find("\r\n\r\n") + 4));
        const Scenario bare{"floor: plain sockets", floor.port(), "/mcp", listTasks.bodies, false};
        const Scenario stack{"floor: our HTTP layer", stackFloorPort, "/mcp", listTasks.bodies, false};
        QMetaObject::invokeMethod(
            &stackFloor, [&stackFloorBody, body] { stackFloorBody = body; }, Qt::BlockingQueuedConnection);
        std::vector<Measured> ours;
        std::vector<Measured> floors;
        std::vector<Measured> stacks;
        for (int round = 0; round < kFloorRounds; ++round) {
          ours.push_back(run(listTasks, 4, requests));
          floors.push_back(run(bare, 4, requests));
          stacks.push_back(run(stack, 4, requests));
        }
        std::printf("list_tasks against its floor, %zu bytes a response, median of %d rounds:\n", answer.size(),
                    kFloorRounds);
        const Measured m = median(ours);
        const Measured f = median(floors);
        print("  ours: tools/call list_tasks", 4, m);
        print("  floor: plain sockets", 4, f);
        print("  floor: our HTTP layer, same bytes", 4, median(stacks));
        std::printf("list_tasks vs floor (4 connections): x%.2f requests/s (goal >= 0.50), p99 %.3f ms (goal < 2.00)\n",
                    m.requestsPerSecond / f.requestsPerSecond, m.p99Ms);
      }
      if (std::string(kPerConnection).find(only) != std::string::npos) {
        const std::string initialize =
            R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25",)"
            R"("capabilities":{},"clientInfo":{"name":"load","version":"1"}}})";
        const Scenario withCheck{"initialize, owner checked", checkedPort, "/mcp", {initialize}, false, false, true};
        const Scenario withoutCheck{"initialize, unchecked", uncheckedPort, "/mcp", {initialize}, false, false, true};
        std::printf("initialize on a new connection each time, median of %d alternating rounds:\n", kFloorRounds);
        for (const int connections : {1, 4}) {
          std::vector<Measured> on;
          std::vector<Measured> off;
          for (int round = 0; round < kFloorRounds; ++round) {
            on.push_back(run(withCheck, connections, requests));
            off.push_back(run(withoutCheck, connections, requests));
          }
          const Measured m = median(on);
          const Measured u = median(off);
          print("  owner checked", connections, m);
          print("  unchecked", connections, u);
          std::printf("  the check, %d connection(s): %+.1f us p50, %+.1f us p99, x%.3f connections/s\n", connections,
                      (m.p50Ms - u.p50Ms) * 1000, (m.p99Ms - u.p99Ms) * 1000,
                      m.requestsPerSecond / u.requestsPerSecond);
        }
      }
      if (std::string(kMixed).find(only) != std::string::npos) {
        // The writes go to another project, so the lists stay kept: what they wait for is the writes' work.
        const std::vector<Measured> mixed = run({{&listTasks, 4}, {&createTask, 1, true}}, requests);
        print("mixed: list_tasks", 4, mixed[0]);
        print("mixed: create_task beside them", 1, mixed[1]);
        if (listP99Alone > 0) {
          std::printf("list_tasks p99, mixed vs alone (4 connections): x%.2f (goal <= 2.00)\n",
                      mixed[0].p99Ms / listP99Alone);
        }
        // Last: its creates grow the project that the lists above show.
        const std::vector<Measured> searched = run({{&searches, 4, true}, {&createSearched, 1}}, requests);
        print(searches.name, 4, searched[0]);
        print(createSearched.name, 1, searched[1]);
        if (createAlone.requestsPerSecond > 0) {
          std::printf("create_task under search load vs alone (1 connection): x%.2f requests/s, p99 %.3f vs %.3f ms\n",
                      searched[1].requestsPerSecond / createAlone.requestsPerSecond, searched[1].p99Ms,
                      createAlone.p99Ms);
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
