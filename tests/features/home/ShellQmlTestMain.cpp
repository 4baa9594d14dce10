#include <QPromise>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "QuickTestMain.h"
#include "core/database/AppDatabase.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootScope.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/RecordingAnalytics.h"
#include "fakes/ThemeTestSupport.h"
#include "features/ai/data/AiService.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/notification/data/NotificationService.h"
#include "features/onboarding/data/OnboardingService.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/todo/data/TodoRepositoryImpl.h"
#include "features/views/data/ViewService.h"
#include "features/views/notifiers/TodoViewNotifier.h"

using namespace vellora;

// Notifications that are permitted, and a clear of every reminder that waits until the test releases it, so
// that a clear of all data can be watched while it runs.
class GatedNotifications : public NotificationService {
 public:
  GatedNotifications(std::function<void()> started) : started_(std::move(started)) {}
  QFuture<bool> checkPermission() override { return readyFuture(true); }
  QFuture<void> scheduleNotification(std::int64_t, const QString&, const QString&, const QDateTime&) override {
    return readyFuture();
  }
  QFuture<void> cancelNotification(std::int64_t) override { return readyFuture(); }
  QFuture<void> cancelAllNotifications() override {
    started_();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    pending.push_back(promise);
    return promise->future();
  }
  QFuture<void> openNotificationSettings() override { return readyFuture(); }

  std::vector<std::shared_ptr<QPromise<void>>> pending;

 private:
  std::function<void()> started_;
};

// Counts the clears of all data that reached the reminders, and lets them finish.
class ClearGate : public QObject {
  Q_OBJECT
  Q_PROPERTY(int started READ started NOTIFY changed)

 public:
  [[nodiscard]] int started() const { return started_; }
  void start() {
    ++started_;
    emit changed();
  }
  Q_INVOKABLE void release() {
    for (auto& promise : notifications->pending) promise->finish();
    notifications->pending.clear();
  }
  GatedNotifications* notifications = nullptr;

 signals:
  void changed();

 private:
  int started_ = 0;
};

// The stored preferences, as the tests read them.
class Preferences : public QObject {
  Q_OBJECT

 public:
  explicit Preferences(std::shared_ptr<test::FakeLocaleStorage> storage) : storage_(std::move(storage)) {}
  Q_INVOKABLE bool has(const QString& key) const { return storage_->values.count(key) != 0; }
  Q_INVOKABLE QString text(const QString& key) const { return storage_->getString(key).value_or(QString()); }
  Q_INVOKABLE bool flag(const QString& key) const { return storage_->getBool(key).value_or(false); }

 private:
  std::shared_ptr<test::FakeLocaleStorage> storage_;
};

// Gives every QML test engine the module, a theme that starts light, English texts and a container over a
// database of its own and preferences in memory.
class ShellQmlSetup : public QObject {
  Q_OBJECT

 public:
  ShellQmlSetup()
      : storage_(std::make_shared<test::FakeLocaleStorage>()),
        theme_(std::make_shared<ThemeRepository>(storage_, std::make_shared<test::FakeBrightnessSource>())) {
    storage_->values["locale"] = QString("en");
    locale_ = std::make_unique<LocaleChanger>(*storage_);
    auto database = std::make_shared<AppDatabase>(DatabaseConnection::file(dir_.filePath("database3.sqlite")));
    auto notifications = std::make_shared<GatedNotifications>([this] { gate_.start(); });
    gate_.notifications = notifications.get();
    // Bound as start-up binds its scope, so that the settings clear all data as the application does.
    RootScope::bind(
        scope_, std::make_shared<RootContainer>(RootContainer{
                    .packageInfo = {"Vellora", "com.orvane.daybrook", "2.4.17", "17"},
                    .database = database,
                    .localeStorage = storage_,
                    .todoRepository = std::make_shared<TodoRepositoryImpl>(*database, *notifications, analytics_),
                    .projectRepository = std::make_shared<ProjectRepositoryImpl>(*database),
                    .notificationService = notifications,
                    .onboardingService = std::make_shared<OnboardingService>(storage_),
                    .viewService = std::make_shared<ViewService>(storage_),
                    // The shell's voice button asks which models are ready: none, in a model cache of the test's own.
                    .aiService = std::make_shared<AiService>(storage_, aiOptions()),
                }));
  }

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath("qrc:/");
    ThemeProvider::attach(*engine, theme_);
    locale_->attachTo(*engine);
    ProviderScope::attach(*engine, scope_);
    engine->rootContext()->setContextProperty("viewsState", &scope_.read(todoViewNotifier));
    engine->rootContext()->setContextProperty("preferences", &preferences_);
    engine->rootContext()->setContextProperty("clearGate", &gate_);
  }

 private:
  [[nodiscard]] vellora::AiService::Options aiOptions() const {
    vellora::AiService::Options options;
    options.cacheFolder = dir_.filePath("models");
    return options;
  }

  QTemporaryDir dir_;
  std::vector<std::string> analyticsJournal_;
  test::RecordingAnalytics analytics_{analyticsJournal_};
  std::shared_ptr<test::FakeLocaleStorage> storage_;
  ThemeScope theme_;
  std::unique_ptr<LocaleChanger> locale_;
  ClearGate gate_;
  Preferences preferences_{storage_};
  ProviderScope scope_;
};

VELLORA_QUICK_TEST_MAIN(ShellQml, ShellQmlSetup)

#include "ShellQmlTestMain.moc"
#include "core/utils/Futures.h"
