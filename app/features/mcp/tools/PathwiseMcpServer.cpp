/*
 * Owns a thread that runs the HTTP endpoints, while start() and stop() are called from outside it.
 * Both reach the endpoints only through work posted to endpointContext_, so endpoints_ and tools_
 * need no lock. A new session asks _buildServer() for a protocol server, whose tools call
 * handlers_; that carries each body to the context chosen by the constructor and its result back.
 * Stopping depends on order: refuse waiting bodies, close the endpoints, wait while delivering
 * events, then destroy the endpoints on their own thread and end it.
 */
#include "features/mcp/tools/PathwiseMcpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPromise>
#include <algorithm>
#include <thread>

#include "core/platform/HeapRetention.h"
#include "core/utils/Futures.h"
#include "features/mcp/McpLogging.h"
#include "features/mcp/tools/CrossThreadTaskTools.h"
#include "features/mcp/tools/EndpointRepositories.h"
#include "features/mcp/tools/PathwiseMcpTaskTools.h"
#include "features/mcp/tools/PathwiseMcpTools.h"

namespace vellora {

PathwiseMcpServer::PathwiseMcpServer(AppDatabase& database, TodoRepository& interfaceTodos,
                                     ProjectRepository& interfaceProjects, NotificationService& notifications,
                                     BaseAnalytics& analytics, int port, QObject* parent)
    : QObject(parent), port_(port), endpointContext_(std::make_unique<QObject>()) {
  thread_.setObjectName(QStringLiteral("MCP endpoint"));
  endpointContext_->moveToThread(&thread_);
  repositories_ =
      std::make_unique<EndpointRepositories>(database, interfaceTodos, interfaceProjects, notifications, analytics);
  repositories_->serveOn(thread_);
  auto tools = std::make_shared<PathwiseMcpTaskTools>(repositories_->todos(), repositories_->projects());
  tools->moveToThread(thread_);
  // Bodies and answers both on the endpoint's thread: nothing of a call waits for this one.
  handlers_ = std::make_shared<CrossThreadTaskTools>(std::move(tools), endpointContext_.get(), endpointContext_.get());
}

PathwiseMcpServer::PathwiseMcpServer(TodoRepository& todoRepository, ProjectRepository& projectRepository, int port,
                                     QObject* parent)
    : PathwiseMcpServer(std::make_shared<PathwiseMcpTaskTools>(todoRepository, projectRepository), port, parent) {}

// With `this` as the bodies' context, calls progress only while this object's thread delivers
// posted events, which is why stop() delivers them itself.
PathwiseMcpServer::PathwiseMcpServer(std::shared_ptr<McpTaskToolHandlers> handlers, int port, QObject* parent)
    : QObject(parent), port_(port), endpointContext_(std::make_unique<QObject>()) {
  thread_.setObjectName(QStringLiteral("MCP endpoint"));
  endpointContext_->moveToThread(&thread_);
  handlers_ = std::make_shared<CrossThreadTaskTools>(std::move(handlers), this, endpointContext_.get());
}

PathwiseMcpServer::~PathwiseMcpServer() { stop(std::chrono::milliseconds(0), std::chrono::milliseconds(0)); }

QFuture<int> PathwiseMcpServer::start() {
  // Checked before the cast to quint16 below, which would wrap: 70000 would become 4464 and bind a
  // different port.
  if (port_ < 0 || port_ > 65535) {
    return failedFuture<int>(HttpListenError("Could not listen on port " + std::to_string(port_)));
  }
  if (!thread_.isRunning()) thread_.start();
  auto promise = std::make_shared<QPromise<int>>();
  promise->start();
  QFuture<int> bound = promise->future();
  QMetaObject::invokeMethod(
      endpointContext_.get(),
      [this, promise, port = static_cast<quint16>(port_), limits = limits_, activity = activity_] {
        endpoints_.push_back(std::make_unique<StreamableHttpEndpoint>(
            "127.0.0.1", port, "/mcp", [this] { return _buildServer(); }, limits));
        endpoints_.back()->setActivityObserver(activity);
        QFuture<int> started = endpoints_.back()->start();
        try {
          promise->addResult(started.result());  // rethrows HttpListenError
        } catch (...) {
          // A failed bind reaches the caller through the future. finish() follows in both cases,
          // or the caller would wait forever.
          promise->setException(std::current_exception());
        }
        promise->finish();
      },
      Qt::QueuedConnection);
  return bound;
}

void PathwiseMcpServer::stop(std::chrono::milliseconds budget, std::chrono::milliseconds callsLimit) {
  // The destructor's call ends here after an explicit stop(), as does a stop before any start();
  // the blocking calls below need a running thread.
  if (!thread_.isRunning()) return;
  // Before the endpoint hears of the stop: a body queued behind it must not write what nobody will answer.
  handlers_->refuseCallsNotStarted();
  std::vector<QFuture<void>> closed;
  _onEndpointThread([&] {
    for (const auto& endpoint : endpoints_) closed.push_back(endpoint->stopGracefully(budget, callsLimit));
  });
  // The bodies of calls already under way wait for the database, which delivers through this thread's posted
  // events; the endpoint meanwhile writes their answers on its own thread and closes the connections. The
  // endpoints finish once every request they had read is answered.
  const auto underWay = [&] {
    // The count drops as soon as a body has finished, before its answer is written, so the
    // endpoints' futures must be awaited too.
    return handlers_->running() > 0 ||
           !std::all_of(closed.begin(), closed.end(), [](const QFuture<void>& f) { return f.isFinished(); });
  };
  // The defaults of 500 ms and 10 s allow 10 s in total. The destructor's two zeros have expired
  // at once, so the loop is skipped.
  const QDeadlineTimer deadline(std::max(budget, callsLimit));
  while (underWay() && !deadline.hasExpired()) {
    QCoreApplication::sendPostedEvents();
    if (underWay()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (handlers_->running() > 0) {
    qCWarning(lcMcp) << "Stopped the MCP endpoint with" << handlers_->running()
                     << "tool calls still running: their clients get no answer";
  }
  // The endpoints go on the thread they live on; answers still on their way there are dropped with them.
  _onEndpointThread([this] { endpoints_.clear(); });
  // quit() only asks the event loop to end; wait() is needed because destroying a QThread that
  // still runs aborts the program.
  thread_.quit();
  thread_.wait();
}

int PathwiseMcpServer::callsUnderWay() const { return handlers_->running(); }

void PathwiseMcpServer::returnThreadHeap() {
  if (!thread_.isRunning()) return;
  QMetaObject::invokeMethod(endpointContext_.get(), &HeapRetention::returnThreadHeap, Qt::QueuedConnection);
}

// Blocks until `work` is done, so it may capture the caller's locals by reference. Called from the
// endpoint's thread itself, it would deadlock.
void PathwiseMcpServer::_onEndpointThread(const std::function<void()>& work) {
  QMetaObject::invokeMethod(endpointContext_.get(), work, Qt::BlockingQueuedConnection);
}

// Built late because handlers_ must be set first; afterwards sessions share the same tool objects.
const std::vector<std::shared_ptr<const McpTool>>& PathwiseMcpServer::_tools() {
  if (tools_.empty()) tools_ = PathwiseMcpTools::build(handlers_);
  return tools_;
}

std::unique_ptr<McpProtocolServer> PathwiseMcpServer::_buildServer() {
  auto server = std::make_unique<McpProtocolServer>(McpImplementation{"vellora", "1.0.0"});
  for (const auto& tool : _tools()) server->registerTool(tool);
  return server;
}

}  // namespace vellora
