// Time from the start of main to the first frame on screen, for the runner with the real application module
// ("daybrook") or for a bare Qt Quick window on the same platform ("bare": a QML engine and one white
// rectangle, the least a Qt Quick application draws). Prints the milliseconds and exits;
// first-frame.sh runs both many times and compares them. "seed <count>" first fills the application's database
// (in the XDG data folder of the environment) with that many tasks in one project and stores the preferences
// of a user past onboarding with that project active, so that daybrook starts as such a user's would.
// "list" starts daybrook like "daybrook" but with the task list as the shell's first page (the calendar view
// switched off) and prints the time until a frame shows the list's first cards; "calendar" starts it on the
// calendar page and prints the time until a frame shows the month's first task chips.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngineWindow.h"
#include "Runner.h"
#include "RunnerRules.h"
#include "core/storage/PreferenceStore.h"
#include "mcp/TaskDatabase.h"

namespace {

// True once the window shows an item named `name`.
bool showsItem(QQuickItem* item, QLatin1String name) {
  if (!item->isVisible()) return false;
  if (item->objectName() == name) return true;
  const QList<QQuickItem*> children = item->childItems();
  return std::any_of(children.begin(), children.end(), [name](QQuickItem* child) { return showsItem(child, name); });
}

int seed(int count) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!QDir().mkpath(folder)) return 1;
  vellora::bench::TaskDatabase database(QDir(folder).filePath(QStringLiteral("database3.sqlite")));
  const std::int64_t projectId = database.seed(count);
  vellora::PreferenceStore preferences(vellora::PreferenceStore::defaultFilePath());
  preferences.setValue(QStringLiteral("onboarding_completed"), true);
  preferences.setValue(QStringLiteral("active_project_id"), projectId);
  std::printf("%d tasks in project %lld of %s\n", count, static_cast<long long>(projectId), qPrintable(folder));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // As the runner's main does (the bare window pays nothing for it).
  vellora::runner::pinLocalTimeZone();
  QElapsedTimer clock;
  clock.start();
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  const bool list = argc > 1 && std::strcmp(argv[1], "list") == 0;
  const bool calendar = argc > 1 && std::strcmp(argv[1], "calendar") == 0;
  QCoreApplication::setOrganizationName("com.orvane");
  QCoreApplication::setApplicationName("Vellora");
  QCoreApplication::setApplicationVersion(VELLORA_VERSION);
  QGuiApplication application(argc, argv);
  if (argc > 2 && std::strcmp(argv[1], "seed") == 0) return seed(std::atoi(argv[2]));

  std::unique_ptr<QQuickWindow> window;
  QQmlEngine engine;
  if (bare) {
    window = std::make_unique<QQuickWindow>();
    window->setGeometry(QRect(vellora::runner::kWindowOrigin, vellora::runner::kWindowSize));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { anchors.fill: parent; color: \"white\" }", QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (root == nullptr) return 1;
    root->setParent(window.get());
    root->setParentItem(window->contentItem());
    window->show();
  } else {
    vellora::PreferenceStore preferences(vellora::PreferenceStore::defaultFilePath());
    const QString views = QStringLiteral("active_todo_views");
    if (list)
      preferences.setValue(views, QStringLiteral("list,kanban,graph,goals,timeline,chat"));
    else
      preferences.remove(views);
    auto engineWindow =
        std::make_unique<vellora::runner::EngineWindow>(vellora::runner::EngineProject{VELLORA_APP_MODULE, {}});
    if (!engineWindow->create(vellora::runner::kWindowTitle, vellora::runner::kWindowOrigin,
                              vellora::runner::kWindowSize)) {
      std::fprintf(stderr, "%s\n", qPrintable(engineWindow->error()));
      return 1;
    }
    window = std::move(engineWindow);
  }
  bool timed = false;
  QObject::connect(window.get(), &QQuickWindow::frameSwapped, &application, [&] {
    if (timed || (list && !showsItem(window->contentItem(), QLatin1String("todoTile"))) ||
        (calendar && !showsItem(window->contentItem(), QLatin1String("dayTodoChip"))))
      return;
    timed = true;
    std::printf("%.3f\n", double(clock.nsecsElapsed()) / 1e6);
    std::fflush(stdout);  // written before the quit, which cuts start-up short in the middle
    QCoreApplication::quit();
  });
  return QGuiApplication::exec();
}
