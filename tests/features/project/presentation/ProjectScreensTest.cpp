#include <gtest/gtest.h>

#include "DebugLog.h"
#include "ProjectScreensFixture.h"
#include "features/project/presentation/ActiveProjectModel.h"
#include "features/project/presentation/CreateProjectFormModel.h"
#include "features/project/presentation/ProjectRules.h"
#include "features/project/presentation/ProjectSelectionModel.h"
#include "features/project/presentation/StatusFormModel.h"
#include "features/project/presentation/StatusesSettingsModel.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace vellora::test {
namespace {

const QString kEmpty = QStringLiteral("Cannot be empty");

QStringList names(const KeyedRowsModelBase& rows) {
  QStringList out;
  for (int row = 0; row < rows.rowCount(); ++row) out << rows.get(row).value("name").toString();
  return out;
}

using ProjectSelectionTest = ProjectScreensFixture;

TEST_F(ProjectSelectionTest, AStoredIdOfNoProjectIsForgottenAndTheUserAskedToChoose) {
  project("Home");
  storage->values[QStringLiteral("active_project_id")] = std::int64_t{42};
  ActiveProjectModel model;
  model.setScope(scope);
  ASSERT_TRUE(waitUntil([&] { return model.storedProjectMissing(); }));
  EXPECT_FALSE(model.hasProject());
  EXPECT_EQ(storedProjectId(), std::nullopt);
}

TEST_F(ProjectSelectionTest, ListsSearchesAndChooses) {
  project("My project");
  project("Home");
  const Project third = project("project x");
  ProjectSelectionModel model;
  model.setScope(scope);
  ASSERT_TRUE(waitUntil([&] { return model.status() == LoadStatus::Loaded; }));
  EXPECT_EQ(model.totalCount(), 3);
  EXPECT_EQ(names(*model.rows()), (QStringList{"My project", "Home", "project x"}));
  const QVariantMap first = model.rows()->get(0);
  EXPECT_EQ(first.value("initials"), "MP");
  EXPECT_EQ(first.value("createdText"), ProjectRules::formatDate(QDateTime::currentDateTime()));
  EXPECT_FALSE(first.value("isLast").toBool());

  model.setSearchText("PRO");
  EXPECT_EQ(names(*model.rows()), (QStringList{"My project", "project x"}));
  EXPECT_TRUE(model.rows()->get(1).value("isLast").toBool());
  EXPECT_EQ(model.totalCount(), 3) << "the header counts every project";
  model.setSearchText("garden");
  EXPECT_EQ(model.rows()->rowCount(), 0);

  model.setSearchText("x");
  QSignalSpy chosen(&model, &ProjectSelectionModel::chosen);
  model.select(0);
  ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
  EXPECT_EQ(scope.read(activeProjectProvider).state(), third);
  EXPECT_EQ(storedProjectId(), third.id);
}

TEST_F(ProjectSelectionTest, AFailedLoadShowsASentenceAndLogsItsCause) {
  raw().exec("DROP TABLE projects");
  DebugLog log;
  ProjectSelectionModel model;
  model.setScope(scope);
  ASSERT_TRUE(waitUntil([&] { return model.status() == LoadStatus::Error; }));
  EXPECT_EQ(model.errorText(), "The projects could not be loaded.");
  EXPECT_EQ(DebugLog::lines().filter("Projects not loaded: ").filter("no such table").size(), 1)
      << DebugLog::lines().join("\n").toStdString();
}

TEST_F(ProjectSelectionTest, AChoiceThatCannotBeStoredShowsASentenceAndLogsItsCause) {
  project("Home");
  ProjectSelectionModel model;
  model.setScope(scope);
  ASSERT_TRUE(waitUntil([&] { return model.status() == LoadStatus::Loaded; }));
  storage->failWrites = true;
  DebugLog log;
  model.select(0);
  ASSERT_TRUE(waitUntil([&] { return !model.chooseError().isEmpty(); }));
  EXPECT_EQ(model.chooseError(), "The project could not be opened. Try again.");
  EXPECT_EQ(DebugLog::lines(), QStringList{"Active project not stored: disk full"});
}

using CreateProjectFormTest = ProjectScreensFixture;

TEST_F(CreateProjectFormTest, ANameIsCheckedBeforeAnythingIsWritten) {
  const struct {
    QString name;
    QString error;
  } cases[] = {
      {"", kEmpty},
      {"  \t", kEmpty},
      {QString(256, u'n'), "Must at most be 255 characters long."},
  };
  for (const auto& c : cases) {
    CreateProjectFormModel form;
    form.setScope(scope);
    form.setName(c.name);
    form.submit();
    EXPECT_EQ(form.errorText(), c.error);
    EXPECT_FALSE(form.saving());
  }
  EXPECT_TRUE(await(projects->getAllProjects()).empty());
}

TEST_F(CreateProjectFormTest, ASecondTapWhileSavingCreatesNothingMore) {
  CreateProjectFormModel form;
  form.setScope(scope);
  QSignalSpy created(&form, &CreateProjectFormModel::created);
  form.setName("  Garden  ");
  form.submit();
  EXPECT_TRUE(form.saving());
  form.submit();
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(created.count(), 1);
  EXPECT_FALSE(form.saving());
  EXPECT_EQ(rows("SELECT name FROM projects"), std::vector<std::string>{"Garden"}) << "stored once, trimmed";
  // The chooser lists it by the time the form closes.
  const auto& list = std::get<ProjectListLoadedState>(scope.read(projectListProvider).state());
  ASSERT_EQ(list.projects.size(), 1u);
  EXPECT_EQ(created.at(0).at(0).toMap().value("id").toLongLong(), list.projects.front().id);
}

TEST_F(CreateProjectFormTest, AFailedCreateShowsASentenceLogsItsCauseAndMayBeRetried) {
  failWritesTo("projects");
  CreateProjectFormModel form;
  form.setScope(scope);
  QSignalSpy created(&form, &CreateProjectFormModel::created);
  form.setName("Garden");
  DebugLog log;
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return !form.saving(); }));
  EXPECT_EQ(form.errorText(), "The project could not be saved. Try again.");
  EXPECT_EQ(DebugLog::lines().filter("not saved:").filter("disk full").size(), 1)
      << DebugLog::lines().join("\n").toStdString();
  EXPECT_EQ(created.count(), 0);

  raw().exec("DROP TRIGGER fail_INSERT_projects");
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
  EXPECT_EQ(form.errorText(), "");
}

using StatusSettingsTest = ProjectScreensFixture;

TEST_F(StatusSettingsTest, StatusesFollowTheActiveProject) {
  const Project home = project("Home");
  const Project work = project("Work");
  raw().exec("UPDATE todo_status SET name = 'Idea' WHERE id = 4");
  StatusesSettingsModel model;
  model.setScope(scope);
  // A restore that finds nothing stored leaves no project active: nothing is loaded.
  EXPECT_EQ(model.status(), NotifierStatus::Initial);

  activate(home);
  ASSERT_TRUE(waitUntil([&] { return model.status() == NotifierStatus::Success; }));
  EXPECT_EQ(names(*model.rows()), (QStringList{"Pending", "In Progress", "Completed"}));
  EXPECT_EQ(model.rows()->get(1).value("argb").toLongLong(), 0xFF4FC3F7);

  activate(work);
  ASSERT_TRUE(waitUntil([&] { return names(*model.rows()).value(0) == "Idea"; }));
}

TEST_F(StatusSettingsTest, AStatusIsAppendedAndTheListReloads) {
  activate(project("Home"));
  StatusesSettingsModel list;
  list.setScope(scope);
  TodoStatusesNotifier* before = &scope.read(todoStatusesNotifierProvider);
  StatusFormModel form;
  form.setScope(scope);
  QSignalSpy saved(&form, &StatusFormModel::saved);
  EXPECT_EQ(form.selectedColor(), 0xFFFFC300);
  form.setSelectedIndex(3);
  form.setName(" Review ");
  form.submit();
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return names(*list.rows()).size() == 4; }));
  EXPECT_EQ(saved.count(), 1);
  EXPECT_EQ(rows("SELECT name || ' ' || printf('%X', color) || ' ' || project_id FROM todo_status WHERE id = 4"),
            std::vector<std::string>{"Review FF4D96FF 1"});
  EXPECT_NE(&scope.read(todoStatusesNotifierProvider), before) << "the statuses state was rebuilt";
}

TEST_F(StatusSettingsTest, RenamingKeepsAColourThePaletteLacks) {
  activate(project("Home"));
  const struct {
    const char* name;
    int pick;  // -1: leave the colour alone
    const char* stored;
  } cases[] = {
      {"untouched colour", -1, "Doing FF4FC3F7"},
      {"first palette colour picked", 1, "Doing FFFFC300"},
      {"own colour picked back", 0, "Doing FF4FC3F7"},
  };
  for (const auto& c : cases) {
    raw().exec("UPDATE todo_status SET name = 'In Progress', color = 4283417591 WHERE id = 2");  // 0xFF4FC3F7
    StatusFormModel form;
    form.setScope(scope);
    form.setStatusId(2);
    form.setStatusColor(0xFF4FC3F7);
    EXPECT_EQ(form.swatches().size(), 11) << c.name;
    EXPECT_EQ(form.selectedColor(), 0xFF4FC3F7) << c.name;
    if (c.pick >= 0) form.setSelectedIndex(c.pick);
    QSignalSpy saved(&form, &StatusFormModel::saved);
    form.setName("Doing");
    form.submit();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; })) << c.name;
    EXPECT_EQ(rows("SELECT name || ' ' || printf('%X', color) FROM todo_status WHERE id = 2"),
              std::vector<std::string>{c.stored})
        << c.name;
  }
}

TEST_F(StatusSettingsTest, AFailedSaveKeepsTheFormOpenWithASentence) {
  activate(project("Home"));
  failWritesTo("todo_status");
  for (const qint64 statusId : {qint64(0), qint64(1)}) {
    StatusFormModel form;
    form.setScope(scope);
    form.setStatusId(statusId);
    QSignalSpy saved(&form, &StatusFormModel::saved);
    form.setName("Blocked");
    form.submit();
    ASSERT_TRUE(waitUntil([&] { return !form.saving(); }));
    EXPECT_EQ(form.errorText(), "The status could not be saved. Try again.") << statusId;
    EXPECT_EQ(saved.count(), 0);
  }
  EXPECT_EQ(rows("SELECT name FROM todo_status ORDER BY id"),
            (std::vector<std::string>{"Pending", "In Progress", "Completed"}));
}

TEST_F(StatusSettingsTest, ANameIsCheckedAndANewStatusWithoutProjectIsDropped) {
  project("Home");
  StatusFormModel form;
  form.setScope(scope);
  QSignalSpy saved(&form, &StatusFormModel::saved);
  for (const QString& bad : {QString("   "), QString(101, u's')}) {
    form.setName(bad);
    form.submit();
    EXPECT_FALSE(form.errorText().isEmpty());
  }
  form.setName(QString(100, u's'));
  form.submit();
  EXPECT_EQ(saved.count(), 1) << "no project is active: the form closes";
  EXPECT_EQ(raw().integer("SELECT COUNT(*) FROM todo_status"), 3);
}

}  // namespace
}  // namespace vellora::test
