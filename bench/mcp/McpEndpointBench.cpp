// Cost of answering one request inside the endpoint (no sockets): the MCP transport and protocol around the
// in-memory task tools, and around the real tools over a task database of 1,000 tasks, for comparison with
// what the load program sees over TCP. And the cost of finding who owns the other end of a new connection,
// each way the kernel tells it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include "InMemoryTaskToolHandlers.h"
#include "TaskDatabase.h"
#include "core/network/PeerOwnerLookup.h"
#include "core/platform/HeapRetention.h"
#include "features/mcp/protocol/StreamableHttpEndpoint.h"
#include "features/mcp/tools/PathwiseMcpTaskTools.h"
#include "features/mcp/tools/PathwiseMcpTools.h"

namespace {

using namespace vellora;

// The tools over 1,000 tasks: in memory, or in a task database made once for the whole run.
std::shared_ptr<McpTaskToolHandlers> handlers(bool database) {
  if (!database) {
    static const auto memory = std::make_shared<bench::InMemoryTaskToolHandlers>(1000);
    return memory;
  }
  static bench::TaskDatabase* tasks = [] {
    auto* made = new bench::TaskDatabase(QString());
    made->seed(1000);
    return made;
  }();
  static const auto real = std::make_shared<PathwiseMcpTaskTools>(tasks->todos(), tasks->projects());
  return real;
}

struct Fixture {
  explicit Fixture(bool database)
      : endpoint{"127.0.0.1", 0, "/mcp", [database] {
                   auto server = std::make_unique<McpProtocolServer>(McpImplementation{"b", "1"});
                   for (const auto& tool : PathwiseMcpTools::build(handlers(database))) server->registerTool(tool);
                   return server;
                 }} {
    const auto response = endpoint
                              .handle(post(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":)"
                                           R"({"protocolVersion":"2025-11-25","capabilities":{}}})"))
                              .result();
    session = response.headers.back().second;
  }

  StreamableHttpEndpoint endpoint;
  QByteArray session;

  HttpRequest post(const QByteArray& body) const {
    HttpRequest request;
    request.method = "POST";
    request.target = request.path = "/mcp";
    request.headers = {{"host", "127.0.0.1:4433"}, {"content-type", "application/json"}};
    if (!session.isEmpty()) request.headers.emplace_back("mcp-session-id", session);
    request.body = body;
    return request;
  }
};

// The database answers through the event loop, so the loop turns until each answer is there.
void run(benchmark::State& state, const QByteArray& body, bool database = false) {
  Fixture fixture(database);
  const HttpRequest request = fixture.post(body);
  for (auto _ : state) {
    QFuture<HttpResponse> answer = fixture.endpoint.handle(request);
    // Not a blocking wait: a list is written on a pool thread, which posts nothing to this loop.
    while (!answer.isFinished()) QCoreApplication::processEvents();
    const HttpResponse response = answer.result();
    if (response.status != 200) state.SkipWithError("the request was not answered 200");
    benchmark::DoNotOptimize(response.body.data());
  }
}

void listTasks(benchmark::State& state) {
  run(state,
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_tasks","arguments":{"project_id":1}}})");
}
void getTask(benchmark::State& state) {
  run(state, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_task","arguments":{"id":500}}})");
}
void ping(benchmark::State& state) { run(state, R"({"jsonrpc":"2.0","id":1,"method":"ping"})"); }
void listTasksDatabase(benchmark::State& state) {
  run(state,
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_tasks","arguments":{"project_id":1}}})",
      true);
}
void getTaskDatabase(benchmark::State& state) {
  run(state, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_task","arguments":{"id":500}}})",
      true);
}
void createTaskDatabase(benchmark::State& state) {
  run(state,
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"create_task","arguments":{"project_id":2,"title":"Load"}}})",
      true);
}

// One loopback connection, looked up over and over from its server side.
void peerOwner(benchmark::State& state, bool procNet) {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.serverPort());
  if (!server.waitForNewConnection(5000) || !client.waitForConnected(5000)) {
    state.SkipWithError("no loopback connection");
    return;
  }
  const std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());
  KernelPeerOwnerLookup lookup;
  for (auto _ : state) {
    const PeerOwner owner = procNet ? KernelPeerOwnerLookup::viaProcNet(accepted->socketDescriptor())
                                    : lookup.viaNetlink(accepted->socketDescriptor());
    if (!owner.uid) state.SkipWithError("the owner was not found");
    benchmark::DoNotOptimize(owner.uid);
  }
}
void peerOwnerNetlink(benchmark::State& state) { peerOwner(state, false); }
void peerOwnerProcNet(benchmark::State& state) { peerOwner(state, true); }

BENCHMARK(peerOwnerNetlink)->Unit(benchmark::kMicrosecond);
BENCHMARK(peerOwnerProcNet)->Unit(benchmark::kMicrosecond);
BENCHMARK(listTasks)->Unit(benchmark::kMicrosecond);
BENCHMARK(getTask)->Unit(benchmark::kMicrosecond);
BENCHMARK(ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(listTasksDatabase)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(getTaskDatabase)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(createTaskDatabase)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  vellora::HeapRetention::keepFreedMemoryForReuse();  // as the application does at start-up
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
