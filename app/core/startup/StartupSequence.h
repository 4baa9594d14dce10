#pragma once

#include <QFuture>
#include <QObject>
#include <chrono>
#include <memory>

#include "core/di/RootContainerFactory.h"
#include "core/startup/FirstPage.h"
#include "features/mcp/tools/McpEndpointStatus.h"

namespace vellora {

class IdleMemoryRelease;
class PathwiseMcpServer;

// What start-up hands to the root view.
struct StartedApp {
  std::shared_ptr<RootContainer> container;
  StartupFacts facts;
  // Gives memory back once the database and the endpoint have been quiet; made with the container.
  std::shared_ptr<IdleMemoryRelease> memoryRelease;
  // Null when the endpoint could not be started.
  std::shared_ptr<PathwiseMcpServer> mcpServer;
  // Whether the endpoint started, and why not, for the screen that explains how to connect.
  McpEndpointStatus mcpStatus;
};

// The application's start-up up to the root view, each step after the previous one: the local time zone; the
// analytics facade's start (not awaited); the container, whose database and endpoint are watched from then on
// for quiet periods in which memory goes back; the database's opening (a file that cannot be used fails the
// start; one that another program holds locked is waited for a while first); the notification service's
// initialisation; the MCP endpoint (a failure only writes "MCP server not started: " and the error to the debug
// log); the onboarding flag and the stored active project; the model cache's tidy-up.
class StartupSequence : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMcpPort = 4433;

  struct Options {
    RootPlatform platform;
    int mcpPort = kMcpPort;
    // How long a database that another program holds locked is waited for before the start fails.
    std::chrono::milliseconds databaseLockWait{30000};
  };

  explicit StartupSequence(Options options, QObject* parent = nullptr);

  // Completes on this object's thread; fails with the error of the first step that failed, the MCP start
  // excepted. Call once.
  QFuture<StartedApp> run();

  // What has been started so far (the container, the endpoint), also while the sequence is still running.
  [[nodiscard]] const StartedApp& progress() const { return *started_; }

 signals:
  // The database is locked by another program, and start-up waits for it.
  void databaseInUse();

 private:
  QFuture<std::shared_ptr<PathwiseMcpServer>> startMcp(RootContainer& container);

  Options options_;
  std::shared_ptr<StartedApp> started_ = std::make_shared<StartedApp>();
};

}  // namespace vellora
