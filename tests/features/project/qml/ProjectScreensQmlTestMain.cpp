/*
 * Runs the project screens' QML tests on real repositories over an SQLite file in a temporary
 * directory. Once the application exists, the setup opens the database, builds the services on it,
 * hands them to a scope through dependProvider and fills in the projects. An engine that appears
 * later is given the theme, the locale and that same scope, so engines of one run share one
 * database and whatever earlier tests wrote to it.
 */
#include <QQmlEngine>
#include <QTemporaryDir>

#include "QuickTestMain.h"
#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "core/database/DatabaseConnection.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/theme/ThemeProvider.h"
#include "core/theme/ThemeRepository.h"
#include "core/theme/ThemeScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/RecordingAnalytics.h"
#include "fakes/RecordingNotificationService.h"
#include "fakes/ThemeTestSupport.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/data/TodoRepositoryImpl.h"
#include "features/views/data/ViewService.h"

using namespace vellora;

// Gives every QML test engine the application module, a light theme that follows toggles, the English texts and
// a provider scope over a database of its own holding a few projects, the first of them active.
class ProjectScreensSetup : public QObject {
  Q_OBJECT

 public:
  ProjectScreensSetup()
      : theme_(std::make_shared<ThemeRepository>(std::make_shared<test::MemoryStorage>(),
                                                 std::make_shared<test::FakeBrightnessSource>())) {}

 public slots:
  // The setup object exists before the application; the database answers through its event loop.
  void applicationAvailable() {
    // Stored first, because the changer is built over this storage on the next line.
    storage_->values["locale"] = QStringLiteral("en");
    changer_ = std::make_unique<LocaleChanger>(*storage_);
    database_ = std::make_shared<AppDatabase>(DatabaseConnection::file(dir_.filePath("database3.sqlite")));
    projects_ = std::make_shared<ProjectRepositoryImpl>(*database_);
    todos_ = std::make_shared<TodoRepositoryImpl>(*database_, notifications_, analytics_);
    views_ = std::make_shared<ViewService>(storage_);
    // Has to precede the read of activeProjectProvider below, which resolves its services from
    // this scope. Container members not named here keep their defaults.
    scope_.overrideWith(dependProvider, std::make_shared<RootContainer>(RootContainer{.database = database_,
                                                                                      .localeStorage = storage_,
                                                                                      .todoRepository = todos_,
                                                                                      .projectRepository = projects_,
                                                                                      .viewService = views_}));
    Project first;
    for (const char* name : {"Household", "Vellora launch", "garden plans", "Reading list", "Q3 budget review"}) {
      const Project created = test::await(projects_->createProject(QString::fromUtf8(name)));
      // An id of 0 marks first as still unset, so the first pass stores Household there and later
      // passes leave it alone.
      if (first.id == 0) first = created;
    }
    // A status with a colour of its own, as the assistant may set one.
    test::await(todos_->addTodoStatus(0xFF8E44AD, QStringLiteral("Waiting for review"), first.id));
    test::await(scope_.read(activeProjectProvider).setActiveProject(first));
  }

  // Dereferences changer_, which is null until applicationAvailable has run.
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath("qrc:/");
    ThemeProvider::attach(*engine, theme_);
    changer_->attachTo(*engine);
    ProviderScope::attach(*engine, scope_);
  }

 private:
  // Declared first and so destroyed last: the directory is removed after the members below have
  // let go of the database file in it.
  QTemporaryDir dir_;
  // The two recorders below are constructed with this journal, so it has to be declared before
  // them.
  std::vector<std::string> journal_;
  test::RecordingNotificationService notifications_{journal_};
  test::RecordingAnalytics analytics_{journal_};
  std::shared_ptr<test::FakeLocaleStorage> storage_ = std::make_shared<test::FakeLocaleStorage>();
  std::unique_ptr<LocaleChanger> changer_;
  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<ProjectRepositoryImpl> projects_;
  std::shared_ptr<TodoRepositoryImpl> todos_;
  std::shared_ptr<ViewService> views_;
  ThemeScope theme_;
  ProviderScope scope_;
};

VELLORA_QUICK_TEST_MAIN(ProjectScreensQml, ProjectScreensSetup)

#include "ProjectScreensQmlTestMain.moc"
