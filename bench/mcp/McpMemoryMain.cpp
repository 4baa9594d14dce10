// Memory of a running MCP endpoint (daybrook, or vellora-mcp-server) before, under and after list and search
// load: prints the resident set size of the process while idle, during the load (its peak and its size when the
// load stops) and while idle again afterwards, and how much larger than idle it stays. The load is a few
// keep-alive connections that list a project and search it for "Task <n>" with ever other numbers, so that
// answers of many sizes are built, kept and let go. memory.sh starts daybrook for it.
// Usage: mcp-memory --pid PID --port PORT [--project ID] [--seconds N] [--after N] [--connections N]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "McpLoadClient.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace vellora::bench;

// The process's resident set in megabytes, from /proc (0 once it has gone).
double residentMegabytes(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
  }
  return 0;
}

// Sends list and search calls on one connection until `running` goes false; counts the answers.
void load(int port, std::int64_t project, unsigned seed, const std::atomic<bool>& running,
          std::atomic<long long>& answered, std::string& error) {
  try {
    BlockingClient client(port);
    const std::string session = openSession(client);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> number(1, 999);
    const std::string projectField = R"({"project_id":)" + std::to_string(project);
    for (long long i = 0; running; ++i) {
      // One full list in four; the rest search for numbers that mostly differ from the last ones.
      const std::string arguments = i % 4 == 0
                                        ? projectField + "}"
                                        : projectField + R"(,"search":"Task )" + std::to_string(number(random)) + "\"}";
      const std::string response = client.exchange(post("/mcp", toolCall("list_tasks", arguments), session));
      if (response.compare(0, 12, "HTTP/1.1 200") != 0) throw std::runtime_error(response.substr(0, 200));
      ++answered;
    }
  } catch (const std::exception& failure) {
    error = failure.what();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser options;
  options.addHelpOption();
  options.addOption({"pid", "Process whose memory is measured (the one serving the port).", "pid"});
  options.addOption({"port", "Port of the MCP endpoint on 127.0.0.1.", "port", "4433"});
  options.addOption({"project", "Project to list and search.", "id", "1"});
  options.addOption({"seconds", "How long the load lasts.", "seconds", "600"});
  options.addOption({"after", "How long to watch the idle process after the load.", "seconds", "30"});
  options.addOption({"connections", "Connections sending at once.", "count", "4"});
  options.process(app);
  const qint64 pid = options.value("pid").toLongLong();
  if (pid <= 0 || residentMegabytes(pid) == 0) {
    std::fprintf(stderr, "mcp-memory: no process %lld to measure (--pid)\n", static_cast<long long>(pid));
    return 1;
  }
  const int port = options.value("port").toInt();
  const std::int64_t project = options.value("project").toLongLong();
  const auto seconds = std::chrono::seconds(std::max(1, options.value("seconds").toInt()));
  const auto after = std::chrono::seconds(std::max(1, options.value("after").toInt()));
  const int connections = std::max(1, options.value("connections").toInt());

  const double idle = residentMegabytes(pid);
  std::atomic<bool> running{true};
  std::atomic<long long> answered{0};
  std::vector<std::string> errors(static_cast<std::size_t>(connections));
  std::vector<std::thread> clients;
  for (int c = 0; c < connections; ++c) {
    clients.emplace_back(load, port, project, 1234u + static_cast<unsigned>(c), std::cref(running), std::ref(answered),
                         std::ref(errors[static_cast<std::size_t>(c)]));
  }
  double peak = idle;
  const auto started = Clock::now();
  while (Clock::now() - started < seconds) {
    std::this_thread::sleep_for(1s);
    peak = std::max(peak, residentMegabytes(pid));
    if (std::any_of(errors.begin(), errors.end(), [](const std::string& e) { return !e.empty(); })) break;
  }
  running = false;
  for (std::thread& client : clients) client.join();
  const double loadSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  const double atEnd = residentMegabytes(pid);
  for (const std::string& error : errors) {
    if (!error.empty()) {
      std::fprintf(stderr, "mcp-memory: %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("RSS idle %.1f MB\n", idle);
  std::printf("under load (%.0f s, %d connections, %lld answers): peak %.1f MB, at its end %.1f MB\n", loadSeconds,
              connections, answered.load(), peak, atEnd);
  const auto quiet = Clock::now();
  double last = atEnd;
  for (const auto mark : {1s, 2s, 5s, 10s, 20s, 30s, 60s, 120s}) {
    if (mark > after) break;
    std::this_thread::sleep_until(quiet + mark);
    last = residentMegabytes(pid);
    std::printf("after %3lld s idle: %.1f MB\n", static_cast<long long>(mark.count()), last);
  }
  const double kept = last - idle;
  std::printf("kept after the load: %+.1f MB over idle (goal <= 20 MB) %s\n", kept, kept <= 20 ? "met" : "NOT met");
  return 0;
}
