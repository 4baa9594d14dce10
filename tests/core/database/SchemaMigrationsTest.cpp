#include <QDir>
#include <QFileInfo>
#include <map>
#include <set>

#include "DatabaseFixture.h"

using namespace vellora;
using namespace vellora::test;

namespace {

// The tables of each older version, as the releases of that version created them.
constexpr const char* kCreatedAt =
    "created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";
const std::string kTodoStatusV2 =
    "CREATE TABLE todo_status (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
    "color INTEGER NOT NULL DEFAULT 0)";
const std::string kTodoStatusV4 =
    "CREATE TABLE todo_status (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
    "color INTEGER NOT NULL DEFAULT 0, project_id INTEGER NULL REFERENCES projects(id))";
const std::string kTaskHead =
    "CREATE TABLE todos (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL, description TEXT NULL, "
    "started_at INTEGER NOT NULL, completed_at INTEGER NOT NULL, " +
    std::string(kCreatedAt) +
    ", updated_at INTEGER NULL, deleted_at INTEGER NULL, notification_at INTEGER NULL, "
    "priority TEXT NOT NULL DEFAULT 'low'";
const std::string kIsUrgent = ", is_urgent INTEGER NOT NULL DEFAULT 0 CHECK (is_urgent IN (0, 1))";
const std::string kStatusId = ", status_id INTEGER NULL REFERENCES todo_status(id)";
const std::string kProjectId = ", project_id INTEGER NULL REFERENCES projects(id)";
const std::string kTodosV1 = kTaskHead + kStatusId + ")";
const std::string kTodosV2 = kTaskHead + kIsUrgent + kStatusId + ")";
const std::string kTodosV3 = kTaskHead + kIsUrgent + kStatusId + kProjectId + ")";
const std::string kTodosV5 =
    kTaskHead + kIsUrgent + ", position INTEGER NOT NULL DEFAULT 0" + kStatusId + kProjectId + ")";
const std::string kRelations =
    "CREATE TABLE todo_todo_table (parent_id INTEGER NOT NULL REFERENCES todos(id), "
    "child_id INTEGER NOT NULL REFERENCES todos(id), PRIMARY KEY(parent_id, child_id))";
const std::string kProjects =
    "CREATE TABLE projects (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, " +
    std::string(kCreatedAt) + ")";
const std::string kMessagesV6 =
    "CREATE TABLE chat_messages (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "project_id INTEGER NOT NULL REFERENCES projects(id), is_user INTEGER NOT NULL CHECK (is_user IN (0, 1)), "
    "content TEXT NOT NULL, " +
    std::string(kCreatedAt) + ")";
const std::string kChats =
    "CREATE TABLE chats (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, project_id INTEGER NOT NULL REFERENCES "
    "projects(id), title TEXT NOT NULL DEFAULT '', " +
    std::string(kCreatedAt) + ")";
const std::string kMessagesV7Head =
    "CREATE TABLE chat_messages (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, chat_id INTEGER NOT NULL REFERENCES "
    "chats(id), is_user INTEGER NOT NULL CHECK (is_user IN (0, 1)), content TEXT NOT NULL, ";
const std::string kMessagesV7 = kMessagesV7Head + kCreatedAt + ")";
const std::string kMessagesV8 = kMessagesV7Head + "tasks TEXT NULL, " + kCreatedAt + ")";

std::vector<std::string> tablesOfVersion(int version) {
  switch (version) {
    case 1:
      return {kTodoStatusV2, kTodosV1, kRelations};
    case 2:
      return {kTodoStatusV2, kTodosV2, kRelations};
    case 3:
      return {kTodoStatusV2, kProjects, kTodosV3, kRelations};
    case 4:
      return {kProjects, kTodoStatusV4, kTodosV3, kRelations};
    case 5:
      return {kProjects, kTodoStatusV4, kTodosV5, kRelations};
    case 6:
      return {kProjects, kTodoStatusV4, kTodosV5, kRelations, kMessagesV6};
    case 7:
      return {kProjects, kTodoStatusV4, kTodosV5, kRelations, kChats, kMessagesV7};
    default:
      return {kProjects, kTodoStatusV4, kTodosV5, kRelations, kChats, kMessagesV8};
  }
}

// The columns of every table of a new version-9 file, in any physical order.
const std::map<std::string, std::set<std::string>> kVersion9Columns = {
    {"projects", {"id", "name", "created_at"}},
    {"todo_status", {"id", "name", "color", "project_id"}},
    {"todos",
     {"id", "title", "description", "started_at", "completed_at", "created_at", "updated_at", "deleted_at",
      "notification_at", "priority", "is_urgent", "position", "status_id", "project_id"}},
    {"todo_todo_table", {"parent_id", "child_id"}},
    {"chats", {"id", "project_id", "title", "created_at"}},
    {"chat_messages", {"id", "chat_id", "is_user", "content", "tasks", "created_at"}},
    {"goals", {"id", "project_id", "title", "created_at"}},
    {"goals_tasks", {"goal_id", "todo_id"}},
};

class SchemaMigrationsTest : public DatabaseFixture {
 protected:
  // An empty file of `version`; `fill` adds its rows.
  void buildFile(int version, const std::function<void(RawDatabase&)>& fill = {}) {
    QDir().mkpath(QFileInfo(path()).path());
    RawDatabase raw(path());
    for (const std::string& ddl : tablesOfVersion(version)) raw.exec(ddl);
    if (fill) fill(raw);
    raw.exec("PRAGMA user_version = " + std::to_string(version));
  }

  // The same rows in every version's shape: tasks 1 to 4, statuses 1 and 2, relations 1-2 and 2-3; from version 3
  // tasks 1 to 3 belong to project 1 "Work"; from version 6 project 1 has two messages.
  void buildStandardFile(int version) {
    buildFile(version, [version](RawDatabase& raw) {
      if (version >= 3) raw.exec("INSERT INTO projects (id, name) VALUES (1, 'Work')");
      raw.exec(version >= 4 ? "INSERT INTO todo_status (id, name, color, project_id) VALUES "
                              "(1, 'Todo', 111, 1), (2, 'Done', 222, 1)"
                            : "INSERT INTO todo_status (id, name, color) VALUES (1, 'Todo', 111), (2, 'Done', 222)");
      const std::string project = version >= 3 ? ", project_id" : "";
      const char* tasks[] = {"(1, 'Plan', 100, 200, 1%)", "(2, 'Book', 300, 400, 2%)", "(3, 'Pack', 500, 600, 1%)",
                             "(4, 'Alone', 700, 800, NULL%)"};
      for (int i = 0; i < 4; ++i) {
        std::string values = tasks[i];
        values.replace(values.find('%'), 1, version >= 3 ? (i < 3 ? ", 1" : ", NULL") : "");
        raw.exec("INSERT INTO todos (id, title, started_at, completed_at, status_id" + project + ") VALUES " + values);
      }
      raw.exec("INSERT INTO todo_todo_table VALUES (1, 2), (2, 3)");
      if (version == 6) {
        raw.exec(
            "INSERT INTO chat_messages (id, project_id, is_user, content) VALUES (1, 1, 1, 'hi'), (2, 1, 0, 'hey')");
      }
      if (version >= 7) {
        raw.exec("INSERT INTO chats (id, project_id, title) VALUES (1, 1, 'Planning')");
        raw.exec("INSERT INTO chat_messages (id, chat_id, is_user, content) VALUES (1, 1, 1, 'hi'), (2, 1, 0, 'hey')");
      }
    });
  }

  // Opens the file through the layer and waits for its first statement.
  std::string open() {
    return failure(db().run([](DbSession& s) { return s.select(Projects{}).size(); }));
  }

  std::map<std::string, std::set<std::string>> columns() {
    RawDatabase raw(path());
    std::map<std::string, std::set<std::string>> out;
    for (const auto& [table, expected] : kVersion9Columns) {
      for (const std::string& column : raw.rows("SELECT name FROM pragma_table_info('" + table + "')")) {
        out[table].insert(column);
      }
    }
    return out;
  }
};

struct StandardCase {
  int version;
  std::vector<std::string> projects;  // id|name
  std::vector<std::string> statuses;  // id|name|color|project_id
  std::vector<std::string> tasks;     // id|title|status_id|project_id|is_urgent|position
  std::vector<std::string> chats;     // id|project_id|title
  std::vector<std::string> messages;  // id|chat_id|content|tasks
};

class StandardUpgradeTest : public SchemaMigrationsTest, public ::testing::WithParamInterface<StandardCase> {};

TEST_P(StandardUpgradeTest, ReachesVersion9WithEveryRowAndOneGoalPerGroup) {
  const StandardCase& c = GetParam();
  buildStandardFile(c.version);
  ASSERT_EQ(open(), "");

  EXPECT_EQ(columns(), kVersion9Columns);
  RawDatabase raw(path());
  EXPECT_EQ(raw.userVersion(), 9);
  EXPECT_EQ(raw.rows("SELECT id, name FROM projects ORDER BY id"), c.projects);
  EXPECT_EQ(raw.rows("SELECT id, name, color, project_id FROM todo_status ORDER BY id"), c.statuses);
  EXPECT_EQ(raw.rows("SELECT id, title, status_id, project_id, is_urgent, position FROM todos ORDER BY id"), c.tasks);
  EXPECT_EQ(raw.rows("SELECT parent_id, child_id FROM todo_todo_table ORDER BY rowid"),
            (std::vector<std::string>{"1|2", "2|3"}));
  EXPECT_EQ(raw.rows("SELECT id, project_id, title FROM chats ORDER BY id"), c.chats);
  EXPECT_EQ(raw.rows("SELECT id, chat_id, content, tasks FROM chat_messages ORDER BY id"), c.messages);
  EXPECT_EQ(raw.rows("SELECT id, project_id, title FROM goals"), (std::vector<std::string>{"1|1|NULL"}));
  EXPECT_EQ(raw.rows("SELECT goal_id, todo_id FROM goals_tasks ORDER BY rowid"),
            (std::vector<std::string>{"1|1", "1|2", "1|3"}));

  // Columns an upgrade appended sit elsewhere than in a new file; reads go by name and still work.
  const auto todos = run([](DbSession& s) { return s.select(Todos{}); });
  ASSERT_EQ(todos.size(), 4u);
  EXPECT_EQ(todos[1].title, "Book");
  EXPECT_EQ(todos[1].startedAt.toSecsSinceEpoch(), 300);
  EXPECT_EQ(run([](DbSession& s) { return s.select(ChatMessages{}).size(); }), c.messages.size());
}

const std::vector<std::string> kMovedStatuses = {"3|Todo|111|1", "4|Done|222|1"};
const std::vector<std::string> kOwnStatuses = {"1|Todo|111|1", "2|Done|222|1"};
const std::vector<std::string> kTasksInMyProject = {"1|Plan|3|1|0|0", "2|Book|4|1|0|0", "3|Pack|3|1|0|0",
                                                    "4|Alone|NULL|1|0|0"};
const std::vector<std::string> kTasksOwnStatuses = {"1|Plan|1|1|0|0", "2|Book|2|1|0|0", "3|Pack|1|1|0|0",
                                                    "4|Alone|NULL|NULL|0|0"};
const std::vector<std::string> kTwoMessages = {"1|1|hi|NULL", "2|1|hey|NULL"};

INSTANTIATE_TEST_SUITE_P(
    Versions, StandardUpgradeTest,
    ::testing::Values(StandardCase{1, {"1|My Project"}, kMovedStatuses, kTasksInMyProject, {}, {}},
                      StandardCase{2, {"1|My Project"}, kMovedStatuses, kTasksInMyProject, {}, {}},
                      // Task 4 has no project: it loses its (shared) status, which it did not have anyway.
                      StandardCase{3,
                                   {"1|Work"},
                                   kMovedStatuses,
                                   {"1|Plan|3|1|0|0", "2|Book|4|1|0|0", "3|Pack|3|1|0|0", "4|Alone|NULL|NULL|0|0"},
                                   {},
                                   {}},
                      StandardCase{4, {"1|Work"}, kOwnStatuses, kTasksOwnStatuses, {}, {}},
                      StandardCase{5, {"1|Work"}, kOwnStatuses, kTasksOwnStatuses, {}, {}},
                      StandardCase{6, {"1|Work"}, kOwnStatuses, kTasksOwnStatuses, {"1|1|Chat"}, kTwoMessages},
                      StandardCase{7, {"1|Work"}, kOwnStatuses, kTasksOwnStatuses, {"1|1|Planning"}, kTwoMessages},
                      StandardCase{8, {"1|Work"}, kOwnStatuses, kTasksOwnStatuses, {"1|1|Planning"}, kTwoMessages}),
    [](const auto& test) { return "FromVersion" + std::to_string(test.param.version); });

TEST_F(SchemaMigrationsTest, AVersion2FileWithoutTasksEndsWithoutProjectOrStatus) {
  buildFile(2, [](RawDatabase& raw) { raw.exec("INSERT INTO todo_status (name) VALUES ('Todo')"); });
  ASSERT_EQ(open(), "");
  RawDatabase raw(path());
  EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM projects"), 0);
  EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM todo_status"), 0);
}

TEST_F(SchemaMigrationsTest, SharedStatusesAreCopiedIntoEveryProjectInTheirOrder) {
  buildFile(3, [](RawDatabase& raw) {
    raw.exec("INSERT INTO todo_status (id, name, color) VALUES (1, 'New', 1), (2, 'Busy', 2), (3, 'Done', 3)");
    raw.exec("INSERT INTO projects (id, name) VALUES (1, 'Home'), (2, 'Work')");
    raw.exec(
        "INSERT INTO todos (id, title, started_at, completed_at, status_id, project_id) VALUES "
        "(1, 'a', 0, 0, 3, 1), (2, 'b', 0, 0, 2, 2), (3, 'c', 0, 0, 2, NULL)");
  });
  ASSERT_EQ(open(), "");
  RawDatabase raw(path());
  EXPECT_EQ(
      raw.rows("SELECT id, name, color, project_id FROM todo_status ORDER BY id"),
      (std::vector<std::string>{"4|New|1|1", "5|Busy|2|1", "6|Done|3|1", "7|New|1|2", "8|Busy|2|2", "9|Done|3|2"}));
  EXPECT_EQ(raw.rows("SELECT id, status_id FROM todos ORDER BY id"),
            (std::vector<std::string>{"1|6", "2|8", "3|NULL"}));
}

TEST_F(SchemaMigrationsTest, WithoutProjectsEveryStatusGoes) {
  buildFile(3, [](RawDatabase& raw) {
    raw.exec("INSERT INTO todo_status (id, name) VALUES (1, 'New'), (2, 'Done')");
    raw.exec("INSERT INTO todos (id, title, started_at, completed_at, status_id) VALUES (1, 'a', 0, 0, 2)");
  });
  ASSERT_EQ(open(), "");
  RawDatabase raw(path());
  EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM todo_status"), 0);
  EXPECT_EQ(raw.rows("SELECT status_id FROM todos"), std::vector<std::string>{"NULL"});
}

TEST_F(SchemaMigrationsTest, MessagesMoveIntoOneChatPerProjectKeepingTheirIds) {
  buildFile(6, [](RawDatabase& raw) {
    raw.exec("INSERT INTO projects (id, name) VALUES (1, 'Home'), (2, 'Work'), (3, 'Quiet')");
    raw.exec(
        "INSERT INTO chat_messages (id, project_id, is_user, content, created_at) VALUES "
        "(5, 2, 1, 'w1', 10), (8, 1, 1, 'h1', 20), (9, 2, 0, 'w2', 30)");
  });
  ASSERT_EQ(open(), "");
  {
    RawDatabase raw(path());
    EXPECT_EQ(raw.rows("SELECT id, project_id, title FROM chats ORDER BY project_id"),
              (std::vector<std::string>{"2|1|Chat", "1|2|Chat"}));
    EXPECT_EQ(raw.rows("SELECT m.id, c.project_id, m.is_user, m.content, m.created_at FROM chat_messages m "
                       "JOIN chats c ON c.id = m.chat_id ORDER BY m.id"),
              (std::vector<std::string>{"5|2|1|w1|10", "8|1|1|h1|20", "9|2|0|w2|30"}));
  }
  // The id counter survived the rebuild: ids of existing messages are never handed out again.
  EXPECT_EQ(run([](DbSession& s) { return s.insert(ChatMessages{}, ChatMessagesCompanion::insert(1, true, "new")); }),
            10);
}

TEST_F(SchemaMigrationsTest, EveryConnectedGroupOfTasksBecomesOneGoal) {
  buildFile(8, [](RawDatabase& raw) {
    raw.exec("INSERT INTO projects (id, name) VALUES (1, 'Home'), (2, 'Work')");
    for (int id = 1; id <= 8; ++id) {
      raw.exec("INSERT INTO todos (id, title, started_at, completed_at, project_id) VALUES (" + std::to_string(id) +
               ", 't', 0, 0, " + (id == 4 ? "2" : "1") + ")");
    }
    // 9 names no task; 8 has no relation.
    raw.exec("INSERT INTO todo_todo_table VALUES (1, 2), (2, 3), (4, 5), (6, 6), (9, 7)");
  });
  ASSERT_EQ(open(), "");
  RawDatabase raw(path());
  EXPECT_EQ(raw.rows("SELECT id, project_id, title FROM goals ORDER BY id"),
            (std::vector<std::string>{"1|1|NULL", "2|2|NULL", "3|1|NULL", "4|NULL|NULL"}));
  EXPECT_EQ(raw.rows("SELECT goal_id, todo_id FROM goals_tasks ORDER BY rowid"),
            (std::vector<std::string>{"1|1", "1|2", "1|3", "2|4", "2|5", "3|6", "4|9", "4|7"}));
}

TEST_F(SchemaMigrationsTest, TheDirectionOfARelationDoesNotSplitAGroup) {
  buildFile(8, [](RawDatabase& raw) {
    for (int id = 1; id <= 4; ++id) {
      raw.exec("INSERT INTO todos (id, title, started_at, completed_at) VALUES (" + std::to_string(id) +
               ", 't', 0, 0)");
    }
    raw.exec("INSERT INTO todo_todo_table VALUES (1, 2), (3, 4), (4, 2)");
  });
  ASSERT_EQ(open(), "");
  RawDatabase raw(path());
  EXPECT_EQ(raw.rows("SELECT goal_id, todo_id FROM goals_tasks ORDER BY rowid"),
            (std::vector<std::string>{"1|1", "1|2", "1|3", "1|4"}));
}

TEST_F(SchemaMigrationsTest, StepsRunOneAfterTheOtherFromTheStoredVersion) {
  struct Case {
    int version;
    std::vector<int> steps;
  };
  for (const Case& c : {Case{1, {1, 2, 3, 4, 5, 6, 7, 8}}, Case{6, {6, 7, 8}}, Case{9, {}}}) {
    SCOPED_TRACE(c.version);
    closeDatabase();
    QFile::remove(path());
    if (c.version == 9) {
      ASSERT_EQ(open(), "");  // a new file, now at version 9
      closeDatabase();
    } else {
      buildStandardFile(c.version);
    }
    std::vector<int> steps;
    reopen(connection().withUpgradeStepHook([&steps](int from) { steps.push_back(from); }));
    ASSERT_EQ(open(), "");
    EXPECT_EQ(steps, c.steps);
  }
}

struct FailureCase {
  int fileVersion;
  int failingStep;
};

class InterruptedUpgradeTest : public SchemaMigrationsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(InterruptedUpgradeTest, AFailedStepLeavesThePreviousVersionIntactAndRunsAgainNextTime) {
  const FailureCase& c = GetParam();
  buildStandardFile(c.fileVersion);
  reopen(connection().withUpgradeStepHook([&](int from) {
    if (from == c.failingStep) throw DatabaseError("power cut");
  }));
  EXPECT_EQ(open(), "power cut");
  // Later statements of the same process fail the same way; nothing is retried.
  EXPECT_EQ(failure(db().run([](DbSession& s) { return s.select(Todos{}).size(); })), "power cut");
  closeDatabase();
  {
    RawDatabase raw(path());
    EXPECT_EQ(raw.userVersion(), c.failingStep);
    const std::string step = std::to_string(c.failingStep);
    // Nothing of the failed step is left: neither its column nor its tables.
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM pragma_table_info('todos') WHERE name = 'position'"),
              c.failingStep > 4 ? 1 : 0);
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM sqlite_master WHERE name = 'chats'"), c.failingStep > 6 ? 1 : 0);
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM pragma_table_info('chat_messages') WHERE name = 'project_id'"),
              c.failingStep == 6 ? 1 : 0);
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM todos"), 4);
  }
  ASSERT_EQ(open(), "");
  RawDatabase raw(path());
  EXPECT_EQ(raw.userVersion(), 9);
  EXPECT_EQ(columns(), kVersion9Columns);
  EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM todos"), 4);
  EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM goals_tasks"), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedUpgradeTest,
                         ::testing::Values(FailureCase{4, 4},   // an added column
                                           FailureCase{4, 6},   // a table rebuild, after two steps that stay
                                           FailureCase{6, 8}),  // the goal fill
                         [](const auto& test) {
                           return "File" + std::to_string(test.param.fileVersion) + "FailsAtStep" +
                                  std::to_string(test.param.failingStep);
                         });

TEST_F(SchemaMigrationsTest, AnUnknownVersionIsAnError) {
  buildFile(8);
  RawDatabase(path()).exec("PRAGMA user_version = -3");
  EXPECT_EQ(open(), "Unknown migration from -3");
  closeDatabase();
  EXPECT_EQ(RawDatabase(path()).userVersion(), -3);
}

}  // namespace
