// CPU cost of answering one request inside the endpoint (no sockets): the MCP transport and protocol around
// the in-memory task tools, for comparison with what the load program sees over TCP.
#include "InMemoryTaskToolHandlers.h"
#include "features/mcp/data/PathwiseMcpTools.h"
#include "features/mcp/server/HeapRetention.h"
#include "features/mcp/server/StreamableHttpEndpoint.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vellora;

struct Fixture {
  StreamableHttpEndpoint endpoint{"127.0.0.1", 0, "/mcp", [] {
                                    auto server = std::make_unique<McpProtocolServer>(McpImplementation{"b", "1"});
                                    static const auto tools = PathwiseMcpTools::build(
                                        std::make_shared<bench::InMemoryTaskToolHandlers>(1000));
                                    for (const auto& tool : tools) server->registerTool(tool);
                                    return server;
                                  }};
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

  Fixture() {
    const auto response = endpoint
                              .handle(post(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":)"
                                           R"({"protocolVersion":"2025-11-25","capabilities":{}}})"))
                              .result();
    session = response.headers.back().second;
  }
};

void run(benchmark::State& state, const QByteArray& body) {
  Fixture fixture;
  const HttpRequest request = fixture.post(body);
  for (auto _ : state) {
    HttpResponse response = fixture.endpoint.handle(request).result();
    benchmark::DoNotOptimize(response.body.data());
  }
}

void listTasks(benchmark::State& state) {
  run(state, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_tasks","arguments":{"project_id":1}}})");
}
void getTask(benchmark::State& state) {
  run(state, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_task","arguments":{"id":500}}})");
}
void ping(benchmark::State& state) { run(state, R"({"jsonrpc":"2.0","id":1,"method":"ping"})"); }

BENCHMARK(listTasks)->Unit(benchmark::kMicrosecond);
BENCHMARK(getTask)->Unit(benchmark::kMicrosecond);
BENCHMARK(ping)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  vellora::HeapRetention::keepFreedMemoryForReuse();  // as the application does at start-up
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
