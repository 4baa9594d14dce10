// Runs Vellora's MCP endpoint without a window, for trying agents against it and for measuring it.
// Usage: vellora-mcp-server [--port N] [--tasks N]
#include "InMemoryTaskToolHandlers.h"
#include "features/mcp/data/PathwiseMcpServer.h"
#include "features/mcp/server/HeapRetention.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <exception>

int main(int argc, char** argv) {
  vellora::HeapRetention::keepFreedMemoryForReuse();
  QCoreApplication app(argc, argv);
  QCommandLineParser options;
  options.setApplicationDescription("Vellora's MCP endpoint over in-memory tasks, without a window.");
  options.addHelpOption();
  options.addOption({"port", "TCP port on 127.0.0.1 (0 picks a free one).", "port", "4433"});
  options.addOption({"tasks", "Tasks to start with in the project Inbox (id 1).", "count", "20"});
  options.process(app);

  vellora::PathwiseMcpServer server(
      std::make_shared<vellora::bench::InMemoryTaskToolHandlers>(options.value("tasks").toInt()),
      options.value("port").toInt());
  QTextStream out(stdout);
  try {
    const int port = server.start().result();
    out << "MCP endpoint listening on http://127.0.0.1:" << port << "/mcp (in-memory tasks)" << Qt::endl;
  } catch (const std::exception& error) {
    QTextStream(stderr) << "MCP server not started: " << error.what() << Qt::endl;
    return 1;
  }
  return app.exec();
}
