#include "core/startup/StartupSequence.h"

#include <QDebug>

#include "core/analytics/Analytics.h"
#include "core/startup/McpServerStart.h"
#include "core/startup/TimeZoneSetup.h"
#include "core/storage/LocaleStorage.h"
#include "core/utils/Futures.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/notification/data/NotificationService.h"
#include "features/onboarding/data/OnboardingService.h"

namespace vellora {

namespace {
const QString kActiveProjectKey = QStringLiteral("active_project_id");

// The stored active project; a value of another type (written by hand, or by another version) counts as none,
// as every other typed preference does, instead of stopping the start.
std::optional<std::int64_t> storedActiveProject(LocaleStorage& storage) {
  try {
    return storage.getInt(kActiveProjectKey);
  } catch (const std::exception& error) {
    qDebug().noquote() << "Ignoring the stored active project:" << error.what();
    return std::nullopt;
  }
}
}  // namespace

StartupSequence::StartupSequence(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

QFuture<StartedApp> StartupSequence::run() {
  std::shared_ptr<StartedApp> started = started_;
  return initTimezone(*options_.platform.channel)
      .then(this,
            [this](const QTimeZone&) {
              // Its outcome cannot stop start-up; the no-op facade of this build does nothing at all.
              analytics().initialize().onFailed(
                  [](const std::exception& error) { qDebug().noquote() << "Analytics not started:" << error.what(); });
              return RootContainerFactory::create(options_.platform);
            })
      .unwrap()
      .then(this,
            [started](std::shared_ptr<RootContainer> container) {
              started->container = std::move(container);
              return started->container->notificationService->initialize();
            })
      .unwrap()
      .then(this, [this, started] { return startMcp(*started->container); })
      .unwrap()
      .then(this,
            [started](std::shared_ptr<PathwiseMcpServer> server) {
              started->mcpServer = std::move(server);
              return started->container->onboardingService->isOnboardingCompleted();
            })
      .unwrap()
      .then(this, [started](bool onboardingCompleted) {
        started->facts.onboardingCompleted = onboardingCompleted;
        started->facts.activeProjectId = storedActiveProject(*started->container->localeStorage);
        return *started;
      });
}

QFuture<std::shared_ptr<PathwiseMcpServer>> StartupSequence::startMcp(RootContainer& container) {
  QFuture<std::shared_ptr<PathwiseMcpServer>> start;
  try {
    start = startMcpServer(container, options_.mcpPort, this);
  } catch (...) {
    start = failedFuture<std::shared_ptr<PathwiseMcpServer>>(std::current_exception());
  }
  return start
      .onFailed(this,
                [](const std::exception& error) {
                  qDebug().noquote() << "MCP server not started: " + QString::fromUtf8(error.what());
                  return std::shared_ptr<PathwiseMcpServer>();
                })
      .onFailed(this, [] {
        qDebug().noquote() << "MCP server not started: unknown error";
        return std::shared_ptr<PathwiseMcpServer>();
      });
}

}  // namespace vellora
