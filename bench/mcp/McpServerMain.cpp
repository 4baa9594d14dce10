// Runs Vellora's MCP endpoint without a window over a task database, for trying agents against it and for
// measuring it. With --release-when-idle it gives memory back after a quiet period, as daybrook does.
// Usage: vellora-mcp-server [--port N] [--database FILE] [--tasks N] [--release-when-idle]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <exception>
#include <memory>

#include "TaskDatabase.h"
#include "core/platform/HeapRetention.h"
#include "core/startup/IdleMemoryRelease.h"
#include "features/mcp/tools/PathwiseMcpServer.h"

namespace {

// Set by Ctrl-C or a plain kill, so that the program ends through the event loop and a temporary database
// folder is removed.
std::atomic<bool> stopRequested{false};

void requestStop(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
  vellora::HeapRetention::keepFreedMemoryForReuse();
  QCoreApplication app(argc, argv);
  QCommandLineParser options;
  options.setApplicationDescription("Vellora's MCP endpoint over a task database, without a window.");
  options.addHelpOption();
  options.addOption({"port", "TCP port on 127.0.0.1 (0 picks a free one).", "port", "4433"});
  options.addOption(
      {"database", "Database file to serve (created when missing); a temporary one when not given.", "file"});
  options.addOption(
      {"tasks", "Tasks to add to the first project (\"Inbox\" is made when there is none).", "count", "0"});
  options.addOption(
      {"release-when-idle", "Give memory back once requests have stopped for a while, as daybrook does."});
  options.process(app);

  QTextStream out(stdout);
  try {
    vellora::bench::TaskDatabase database(options.value("database"));
    const std::int64_t projectId = database.seed(options.value("tasks").toInt());
    const std::unique_ptr<vellora::PathwiseMcpServer> server = database.endpoint(options.value("port").toInt());
    std::unique_ptr<vellora::IdleMemoryRelease> release;
    if (options.isSet("release-when-idle")) {
      release = std::make_unique<vellora::IdleMemoryRelease>(database.database());
      server->setActivityObserver(release->activity());
      QObject::connect(release.get(), &vellora::IdleMemoryRelease::released, server.get(),
                       &vellora::PathwiseMcpServer::returnThreadHeap);
    }
    const int port = server->start().result();
    out << "MCP endpoint listening on http://127.0.0.1:" << port << "/mcp, serving " << database.path()
        << " (first project: " << projectId << ")" << Qt::endl;
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &app, [] {
      if (stopRequested) QCoreApplication::quit();
    });
    stopCheck.start(200);
    return app.exec();
  } catch (const std::exception& error) {
    QTextStream(stderr) << "MCP server not started: " << error.what() << Qt::endl;
    return 1;
  }
}
