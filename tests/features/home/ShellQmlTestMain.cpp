#include <QDir>
#include <QPromise>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>
#include <vector>

#include "../../core/theme/ThemeTestSupport.h"
#include "RecordingNotificationService.h"
#include "core/database/AppDatabase.h"
#include "core/di/ProviderScope.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "features/home/data/ShellServices.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/settings/data/ClearAllData.h"

using namespace vellora;

// The enabled views as the tests set them.
class TestViews : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList viewNames READ viewNames NOTIFY stateChanged)

 public:
  [[nodiscard]] QStringList viewNames() const { return names_; }
  Q_INVOKABLE void setViewNames(const QStringList& names) {
    names_ = names;
    emit stateChanged();
  }

 signals:
  void stateChanged();

 private:
  QStringList names_{"calendar", "list", "kanban", "graph", "goals", "timeline", "chat"};
};

// Holds the last step of clearing all data until the test releases it, and counts the clears.
class ClearGate : public QObject {
  Q_OBJECT
  Q_PROPERTY(int started READ started NOTIFY changed)

 public:
  [[nodiscard]] int started() const { return started_; }
  QFuture<void> wait() {
    ++started_;
    emit changed();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    pending_.push_back(promise);
    return promise->future();
  }
  Q_INVOKABLE void release() {
    for (auto& promise : pending_) promise->finish();
    pending_.clear();
  }

 signals:
  void changed();

 private:
  int started_ = 0;
  std::vector<std::shared_ptr<QPromise<void>>> pending_;
};

// Gives every QML test engine the module, a theme that starts light, English texts and the shell's services over
// a database of its own. Screenshots go to VELLORA_GALLERY_DIR.
class ShellQmlSetup : public QObject {
  Q_OBJECT

 public:
  ShellQmlSetup()
      : storage_(std::make_shared<test::MemoryStorage>()),
        theme_(std::make_shared<ThemeRepository>(storage_, std::make_shared<test::FakeBrightnessSource>())),
        database_(std::make_shared<AppDatabase>(DatabaseConnection::file(dir_.filePath("database3.sqlite")))) {
    storage_->strings["locale"] = "en";
    locale_ = std::make_unique<LocaleChanger>(*storage_);
    journal_ = std::make_shared<std::vector<std::string>>();
    auto services = std::make_shared<ShellServices>();
    services->todoViews = &views_;
    services->clearAllData = std::make_shared<ClearAllData>(
        database_, std::make_shared<test::RecordingNotificationService>(*journal_),
        ClearAllData::ProjectSteps{[this] { return gate_.wait(); }, nullptr});
    services->appName = "Vellora";
    services->version = "1.0.8";
    services->buildNumber = "8";
    scope_.overrideWith(shellServicesProvider, services);
  }

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath("qrc:/");
    ThemeProvider::attach(*engine, theme_);
    locale_->attachTo(*engine);
    ProviderScope::attach(*engine, scope_);
    const QString dir = qEnvironmentVariable("VELLORA_GALLERY_DIR", QDir::tempPath() + "/shell-gallery");
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty("galleryDir", dir);
    engine->rootContext()->setContextProperty("testViews", &views_);
    engine->rootContext()->setContextProperty("clearGate", &gate_);
  }

 private:
  QTemporaryDir dir_;
  std::shared_ptr<test::MemoryStorage> storage_;
  ThemeScope theme_;
  std::unique_ptr<LocaleChanger> locale_;
  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<std::vector<std::string>> journal_;
  TestViews views_;
  ClearGate gate_;
  ProviderScope scope_;
};

QUICK_TEST_MAIN_WITH_SETUP(ShellQml, ShellQmlSetup)

#include "ShellQmlTestMain.moc"
