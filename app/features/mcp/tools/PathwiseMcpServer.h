#pragma once

#include <QFuture>
#include <QObject>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/network/HttpLimits.h"
#include "features/mcp/protocol/McpProtocolServer.h"
#include "features/mcp/protocol/StreamableHttpEndpoint.h"
#include "features/mcp/tools/McpTaskToolHandlers.h"

namespace vellora {

class AppDatabase;
class BaseAnalytics;
class CrossThreadTaskTools;
class EndpointRepositories;
class NotificationService;
class ProjectRepository;
class TodoRepository;

// Vellora's MCP server for outside agents: the Streamable HTTP endpoint on 127.0.0.1, path "/mcp", where
// every session gets its own protocol server with the ten task tools. The endpoint (HTTP, the protocol and the
// JSON of the answers) works on a thread of its own, so that an agent polling at full speed does not take the
// frames of the screens. Over the application's database, the tools' bodies work there too, through
// repositories of the endpoint's own (EndpointRepositories), so that a busy interface never delays an agent;
// the change events still reach the screens through the interface's task repository. Over repositories given
// as such, the bodies run on the thread that made this object instead. A list that is kept is answered on the
// endpoint's thread alone. Make it, start it and stop it on the interface's thread.
class PathwiseMcpServer : public QObject {
  Q_OBJECT

 public:
  // How long stop() gives by default to connections that are not waiting for a tool call's answer.
  static constexpr std::chrono::milliseconds kStopBudget{500};
  // How long stop() waits by default for the tool calls already running and their answers: longer than any
  // write waits for the database's lock, so that a call ends with its own answer, whatever it is.
  static constexpr std::chrono::milliseconds kCallsUnderWayLimit{10'000};

  // The tools work on repositories of the endpoint's own over `database`; each task and status write is
  // announced through `interfaceTodos`, each project write through `interfaceProjects`, and tasks are reminded and
  // logged through the two services, all on this object's thread, and all outlive the server. The start-up
  // passes port 4433.
  PathwiseMcpServer(AppDatabase& database, TodoRepository& interfaceTodos, ProjectRepository& interfaceProjects,
                    NotificationService& notifications, BaseAnalytics& analytics, int port, QObject* parent = nullptr);
  // The tools work on these two repositories, which outlive the server, on this object's thread.
  PathwiseMcpServer(TodoRepository& todoRepository, ProjectRepository& projectRepository, int port,
                    QObject* parent = nullptr);
  // The tools run the given bodies instead (for tests and measurements), on this object's thread.
  PathwiseMcpServer(std::shared_ptr<McpTaskToolHandlers> handlers, int port, QObject* parent = nullptr);
  // Stops the endpoint like stop() without waiting for calls under way.
  ~PathwiseMcpServer() override;

  // Binds the listener and gives the bound port (useful with port 0); fails with HttpListenError when the
  // port is taken. Each call makes a new endpoint. The future finishes on the endpoint's thread: attach a
  // context to continue on another.
  QFuture<int> start();
  // Stops accepting requests: the listeners close, idle connections close, and every request already read is
  // answered (with "Connection: close"): a tool call whose body has not started yet is refused before it
  // writes anything (CrossThreadTaskTools::kClosingReason), one whose body runs is answered when it ends. It
  // delivers this thread's posted events meanwhile (over given repositories, their database work answers
  // here). Other connections get `budget` to finish; calls running get `callsLimit`, after which what is left
  // is dropped (and logged), and the endpoint's thread ends. The application's quit calls it before the
  // database finishes its queue.
  void stop(std::chrono::milliseconds budget = kStopBudget, std::chrono::milliseconds callsLimit = kCallsUnderWayLimit);

  [[nodiscard]] int port() const { return port_; }
  // Tool calls handed to their bodies whose answers have not come back yet; readable on any thread.
  [[nodiscard]] int callsUnderWay() const;
  // Bounds and timeouts of the endpoints made by later start() calls.
  void setHttpLimits(const HttpLimits& limits) { limits_ = limits; }
  // Called on the endpoint's thread at the start of every request to the endpoints made by later start() calls.
  void setActivityObserver(std::function<void()> observer) { activity_ = std::move(observer); }
  // Has the endpoint's thread, which writes every answer's bytes, give the free end of its heap back to the
  // system (see HeapRetention); returns at once. Does nothing while the thread is not running.
  void returnThreadHeap();
  // The thread the endpoints live on; running from the first start() to stop().
  [[nodiscard]] const QThread& endpointThread() const { return thread_; }

 private:
  // The tool descriptions, built on first use (on the endpoint's thread) and shared by every session.
  const std::vector<std::shared_ptr<const McpTool>>& _tools();
  // A protocol server for one new session, introduced as "vellora" 1.0.0 with the ten tools.
  std::unique_ptr<McpProtocolServer> _buildServer();
  // Runs `work` on the endpoint's thread, which must be running, and waits for it.
  void _onEndpointThread(const std::function<void()>& work);

  int port_;
  HttpLimits limits_;
  std::function<void()> activity_;
  QThread thread_;
  // Lives on the endpoint's thread: queued work and the tools' answers arrive through it.
  std::unique_ptr<QObject> endpointContext_;
  // Set when the bodies work on the endpoint's thread; goes after the endpoint's thread has ended.
  std::unique_ptr<EndpointRepositories> repositories_;
  std::shared_ptr<CrossThreadTaskTools> handlers_;
  // Touched on the endpoint's thread only.
  std::vector<std::shared_ptr<const McpTool>> tools_;
  std::vector<std::unique_ptr<StreamableHttpEndpoint>> endpoints_;
};

}  // namespace vellora
