#pragma once

#include <QObject>
#include <QThread>
#include <memory>

namespace vellora {

class AppDatabase;
class BaseAnalytics;
class NotificationService;
class ProjectRepository;
class ProjectRepositoryImpl;
class TodoRepository;
class TodoRepositoryImpl;

// The task and project repositories of the MCP tools, living on the endpoint's thread over the application's
// database, so that no agent waits for the interface's thread: the database resolves the jobs submitted there at
// once (AppDatabase::resolveAtOnceFor), and the repositories' continuations run there too. A task write is still
// reminded, logged and announced like one made in a screen: its reminder and its analytics event go to the
// interface's services and its change event to the interface's task repository (which emits it as its own
// `changed`), each queued on the interface's thread in the order of the writes, and the agent's answer waits for
// none of them. Status and project writes reach the interface's repositories the same way. The screens keep
// following the interface's repositories alone.
class EndpointRepositories {
 public:
  // All five outlive this object and live on the calling thread (the interface's).
  EndpointRepositories(AppDatabase& database, TodoRepository& interfaceTodos, ProjectRepository& interfaceProjects,
                       NotificationService& notifications, BaseAnalytics& analytics);
  ~EndpointRepositories();
  EndpointRepositories(const EndpointRepositories&) = delete;
  EndpointRepositories& operator=(const EndpointRepositories&) = delete;

  // Moves the repositories to `thread` and has the database resolve that thread's jobs at once. Call it before
  // the first job, on the thread that made this object.
  void serveOn(QThread& thread);

  [[nodiscard]] TodoRepository& todos();
  [[nodiscard]] ProjectRepository& projects();

 private:
  class QueuedNotifications;
  class QueuedAnalytics;

  AppDatabase& database_;
  // Stays on the interface's thread: the analytics events are delivered there through it.
  QObject interfaceThread_;
  std::unique_ptr<QueuedNotifications> notifications_;
  std::unique_ptr<QueuedAnalytics> analytics_;
  std::unique_ptr<TodoRepositoryImpl> todos_;
  std::unique_ptr<ProjectRepositoryImpl> projects_;
  const QThread* served_ = nullptr;
};

}  // namespace vellora
