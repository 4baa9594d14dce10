#include "core/startup/StartupSequence.h"

#include "core/analytics/Analytics.h"
#include "core/database/AppDatabase.h"
#include "core/startup/IdleMemoryRelease.h"
#include "core/startup/McpServerStart.h"
#include "core/startup/StartupLogging.h"
#include "core/startup/TimeZoneSetup.h"
#include "core/storage/LocaleStorage.h"
#include "core/utils/Futures.h"
#include "features/ai/data/AiService.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/mcp/tools/PathwiseMcpServer.h"
#include "features/notification/data/NotificationService.h"
#include "features/notification/presentation/MissedReminderText.h"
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
    qCDebug(lcStartup).noquote() << "Ignoring the stored active project:" << error.what();
    return std::nullopt;
  }
}

// The model cache's leftovers (parts of models the catalogue no longer has) go at every start, whether or not a
// screen asks for a model later; a cache that cannot be tidied only leaves a debug line.
void tidyModelCache(AiService& service) {
  try {
    service.manager();
  } catch (const std::exception& error) {
    qCDebug(lcStartup).noquote() << "Model cache not tidied:" << error.what();
  }
}

// The database opens on its first job. Start-up runs that job itself, before anything can ask for data (a screen,
// an agent through the endpoint): a file that cannot be used (not a database, damaged, written by a newer
// version, locked by another program past the busy wait) then stops the start with its reason, instead of a
// start that looks fine and fails every load and every tool. Reading the schema table as well catches a file whose
// table definitions are damaged although its header is whole. Nothing is written to a file that fails here.
QFuture<void> openDatabase(AppDatabase& database) {
  return database.run([](DbSession& db) {
    (void)db.query("SELECT count(*) FROM sqlite_schema", {}, [](const ResultRow&) { return 0; });
  });
}

// Another program's lock goes away by itself (a backup, another copy closing): while the loading screen shows,
// the opening is tried again, each try waiting the busy timeout, until `giveUpAt`; only then does the start
// fail with the lock as its reason.
QFuture<void> openDatabaseOnceFree(AppDatabase& database, StartupSequence* context,
                                   std::chrono::steady_clock::time_point giveUpAt) {
  return openDatabase(database)
      .then(context,
            [&database, context, giveUpAt](QFuture<void> opening) {
              try {
                opening.waitForFinished();
                return readyFuture();
              } catch (const DatabaseError& error) {
                if (!error.isBusy() || std::chrono::steady_clock::now() >= giveUpAt) throw;
                qCDebug(lcStartup).noquote()
                    << "Waiting for another program to let go of the database:" << error.what();
                emit context->databaseInUse();
                return openDatabaseOnceFree(database, context, giveUpAt);
              }
            })
      .unwrap();
}

}  // namespace

StartupSequence::StartupSequence(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

QFuture<StartedApp> StartupSequence::run() {
  std::shared_ptr<StartedApp> started = started_;
  return initTimezone(*options_.platform.channel)
      .then(this,
            [this](const QTimeZone&) {
              // Its outcome cannot stop start-up; the no-op facade of this build does nothing at all.
              analytics().initialize().onFailed([](const std::exception& error) {
                qCDebug(lcStartup).noquote() << "Analytics not started:" << error.what();
              });
              return RootContainerFactory::create(options_.platform);
            })
      .unwrap()
      .then(this,
            [this, started](std::shared_ptr<RootContainer> container) {
              started->container = std::move(container);
              started->memoryRelease = std::make_shared<IdleMemoryRelease>(*started->container->database);
              return openDatabaseOnceFree(*started->container->database, this,
                                          std::chrono::steady_clock::now() + options_.databaseLockWait);
            })
      .unwrap()
      .then(this,
            [started] {
              // No screen shows texts yet: the stored locale's table words the reminders missed while closed.
              RootContainer& container = *started->container;
              const std::shared_ptr<const AppLocalizations> texts =
                  lookupAppLocalizations(LocaleChanger::storedLocale(*container.localeStorage));
              return container.notificationService->initialize([texts](const QDateTime& at, const QString& body) {
                return missedReminderBody(*texts, at, QDateTime::currentDateTime(), body);
              });
            })
      .unwrap()
      .then(this, [this, started] { return startMcp(*started->container); })
      .unwrap()
      .then(this,
            [started](std::shared_ptr<PathwiseMcpServer> server) {
              started->mcpServer = std::move(server);
              if (started->mcpServer) started->mcpStatus.state = McpEndpointStatus::State::running;
              if (started->mcpServer) {
                // The endpoint's thread writes every answer's bytes into a heap of its own.
                QObject::connect(started->memoryRelease.get(), &IdleMemoryRelease::released, started->mcpServer.get(),
                                 &PathwiseMcpServer::returnThreadHeap);
              }
              return started->container->onboardingService->isOnboardingCompleted();
            })
      .unwrap()
      .then(this, [started](bool onboardingCompleted) {
        started->facts.onboardingCompleted = onboardingCompleted;
        started->facts.activeProjectId = storedActiveProject(*started->container->localeStorage);
        tidyModelCache(*started->container->aiService);
        return *started;
      });
}

QFuture<std::shared_ptr<PathwiseMcpServer>> StartupSequence::startMcp(RootContainer& container) {
  QFuture<std::shared_ptr<PathwiseMcpServer>> start;
  try {
    start = startMcpServer(container, options_.mcpPort, this, started_->memoryRelease->activity());
  } catch (...) {
    start = failedFuture<std::shared_ptr<PathwiseMcpServer>>(std::current_exception());
  }
  // No context object, as in serverOrNone: the reason is noted and the failure goes on to be logged there.
  start = start.onFailed([started = started_](const std::exception& error) -> std::shared_ptr<PathwiseMcpServer> {
    started->mcpStatus = McpEndpointStatus::ofFailure(error);
    throw;
  });
  return serverOrNone(std::move(start));
}

}  // namespace vellora
