/*
 * Runs the application database against a real SQLite file and checks its schema, file
 * permissions, job order, transactions, lock handling, refusal of unusable files, closing and time
 * limits. Work is handed to the database as lambdas taking a DbSession, through run, transaction
 * or read. Each gives a future, from which await takes the value and failure the error text, while
 * the fixture's own run returns the value directly. A RawDatabase is a second connection to the
 * same file, used to look at it from outside or to hold a lock. Byte comparisons of the file come
 * after closeDatabase, since an open write-ahead log may still hold rows.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <numeric>

#include "DatabaseFixture.h"

using namespace vellora;
using namespace vellora::test;

namespace {

// The tables of schema version 9 as SQLite keeps their statements in sqlite_master.
const std::vector<std::string> kVersion9Tables = {
    R"(CREATE TABLE "projects" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL, )"
    R"("created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))))",
    R"(CREATE TABLE "todo_status" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL, )"
    R"("color" INTEGER NOT NULL DEFAULT 0, "project_id" INTEGER NULL REFERENCES projects (id)))",
    R"(CREATE TABLE "todos" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "title" TEXT NOT NULL, )"
    R"("description" TEXT NULL, "started_at" INTEGER NOT NULL, "completed_at" INTEGER NOT NULL, )"
    R"("created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
    R"("updated_at" INTEGER NULL, "deleted_at" INTEGER NULL, "notification_at" INTEGER NULL, )"
    R"("priority" TEXT NOT NULL DEFAULT 'low', "is_urgent" INTEGER NOT NULL DEFAULT 0 CHECK ("is_urgent" IN (0, 1)), )"
    R"("position" INTEGER NOT NULL DEFAULT 0, "status_id" INTEGER NULL REFERENCES todo_status (id), )"
    R"("project_id" INTEGER NULL REFERENCES projects (id)))",
    R"(CREATE TABLE "todo_todo_table" ("parent_id" INTEGER NOT NULL REFERENCES todos (id), )"
    R"("child_id" INTEGER NOT NULL REFERENCES todos (id), PRIMARY KEY ("parent_id", "child_id")))",
    R"(CREATE TABLE "chats" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
    R"("project_id" INTEGER NOT NULL REFERENCES projects (id), "title" TEXT NOT NULL DEFAULT '', )"
    R"("created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))))",
    R"(CREATE TABLE "chat_messages" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
    R"("chat_id" INTEGER NOT NULL REFERENCES chats (id), "is_user" INTEGER NOT NULL CHECK ("is_user" IN (0, 1)), )"
    R"("content" TEXT NOT NULL, "tasks" TEXT NULL, )"
    R"("created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))))",
    R"(CREATE TABLE "goals" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
    R"("project_id" INTEGER NULL REFERENCES projects (id), "title" TEXT NULL, )"
    R"("created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))))",
    R"(CREATE TABLE "goals_tasks" ("goal_id" INTEGER NOT NULL REFERENCES goals (id), )"
    R"("todo_id" INTEGER NOT NULL REFERENCES todos (id), PRIMARY KEY ("goal_id", "todo_id")))",
};

// The same eight tables, in the same order, as the statements in kVersion9Tables. The names are
// pasted into SELECT COUNT(*) statements, so a table added to the schema has to be added in both
// places to be counted.
const char* kTableNames[] = {"projects", "todo_status",   "todos", "todo_todo_table",
                             "chats",    "chat_messages", "goals", "goals_tasks"};

// A moment on one fixed day in whole seconds, which is as fine as the integer time columns filled
// by strftime('%s') go.
QDateTime at(int hour, int minute = 0) { return QDateTime(QDate(2024, 5, 3), QTime(hour, minute), Qt::LocalTime); }

// Unix permission bits of a file or folder.
int mode(const QString& path) {
  // Qt's flags have values of their own, so each is mapped to its octal bit. A file that its owner
  // alone may read and write gives 0400 | 0200 = 0600; a folder with the owner's execute bit too
  // gives 0700. The separate flags for the current user are left out, as they depend on who runs
  // the test.
  const QFile::Permissions p = QFileInfo(path).permissions();
  int bits = 0;
  if (p & QFile::ReadOwner) bits |= 0400;
  if (p & QFile::WriteOwner) bits |= 0200;
  if (p & QFile::ExeOwner) bits |= 0100;
  if (p & QFile::ReadGroup) bits |= 040;
  if (p & QFile::WriteGroup) bits |= 020;
  if (p & QFile::ExeGroup) bits |= 010;
  if (p & QFile::ReadOther) bits |= 04;
  if (p & QFile::WriteOther) bits |= 02;
  if (p & QFile::ExeOther) bits |= 01;
  return bits;
}

class AppDatabaseTest : public DatabaseFixture {};

TEST_F(AppDatabaseTest, ANewFileGetsTheVersion9TablesAndNothingElse) {
  // The database object is fetched before the file is looked for, so the check shows that having
  // the object does not create the file.
  AppDatabase& database = db();
  EXPECT_FALSE(QFile::exists(path())) << "nothing is opened before the first statement";
  EXPECT_TRUE(run([](DbSession& s) { return s.select(Projects{}); }).empty());

  // Opened only now because a RawDatabase creates a missing file itself, which would spoil the
  // check above.
  RawDatabase raw(path());
  // The order by rowid is the order of creation, and the comparison is of text, so even a changed
  // space or quote in a CREATE statement fails. SQLite adds sqlite_sequence by itself for
  // AUTOINCREMENT tables, hence its exclusion.
  EXPECT_EQ(raw.rows("SELECT sql FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid"),
            kVersion9Tables);
  // The two relation tables have a primary key of two columns, for which SQLite makes automatic
  // indexes. Those carry a NULL sql and are filtered out, leaving just objects that someone
  // declared.
  EXPECT_EQ(raw.rows("SELECT name FROM sqlite_master WHERE type IN ('index', 'trigger', 'view') AND sql IS NOT NULL"),
            std::vector<std::string>{});
  EXPECT_EQ(raw.userVersion(), 9);
  for (const char* table : kTableNames) EXPECT_EQ(raw.integer(std::string("SELECT COUNT(*) FROM ") + table), 0);
  EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM sqlite_sequence"), 0);
  EXPECT_EQ(raw.integer("PRAGMA foreign_keys"), 0);
  EXPECT_EQ(mode(path()), 0600);
  EXPECT_EQ(mode(QFileInfo(path()).path()), 0700);
  // Readers read beside the writer through the write-ahead log, whose files are as private as the database.
  EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  // The two side files exist while a connection is open, and SQLite normally removes them when the
  // last one closes, so their modes are read before the database is closed.
  EXPECT_EQ(mode(path() + "-wal"), 0600);
  EXPECT_EQ(mode(path() + "-shm"), 0600);
  (void)database;
}

TEST_F(AppDatabaseTest, AVersion9FileOpensWithoutAnyChange) {
  run([](DbSession& s) { return s.insert(Projects{}, ProjectsCompanion::insert("Home")); });
  closeDatabase();
  // The bytes are taken after the close because new rows go to the write-ahead log first and reach
  // the main file at a checkpoint, which the last connection does on closing.
  const QByteArray before = fileBytes();
  const auto projects = run([](DbSession& s) { return s.select(Projects{}); });
  ASSERT_EQ(projects.size(), 1u);
  EXPECT_EQ(projects[0].name, "Home");
  closeDatabase();
  // A migration, a repeated schema statement or a rewritten user_version would alter the file, so
  // equal bytes show that reopening and reading wrote nothing.
  EXPECT_EQ(fileBytes(), before);
}

TEST_F(AppDatabaseTest, DefaultStatusesComeInDoneLastOrder) {
  // No project 7 exists. The statuses are accepted all the same, as references are declared but
  // not enforced.
  await(db().createDefaultStatuses(7));
  const auto statuses = run([](DbSession& s) { return s.select(TodoStatus{}); });
  // 4294951680 is 0xFFFFC300, the same form as the other two colors. All three lie above the
  // signed 32-bit range, so a narrower type on the way to the column or back would change them.
  const std::vector<TodoStatusData> expected = {
      {1, "Pending", 4294951680, 7}, {2, "In Progress", 0xFF4FC3F7, 7}, {3, "Completed", 0xFF6BCB77, 7}};
  EXPECT_EQ(statuses, expected);
}

TEST_F(AppDatabaseTest, ResetEmptiesEveryTableAndRestartsEveryId) {
  // Puts one row into each of the eight tables and returns the six generated ids. The two relation
  // tables have no id of their own. Relating the task to itself is allowed, since their key only
  // demands that a pair is unique.
  const auto fill = [](DbSession& s) {
    const std::int64_t project = s.insert(Projects{}, ProjectsCompanion::insert("P"));
    auto status = TodoStatusCompanion::insert("S");
    status.projectId = project;
    const std::int64_t statusId = s.insert(TodoStatus{}, status);
    const std::int64_t todo = s.insert(Todos{}, TodosCompanion::insert("T", at(8), at(9)));
    s.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(todo, todo));
    const std::int64_t chat = s.insert(Chats{}, ChatsCompanion::insert(project));
    const std::int64_t message = s.insert(ChatMessages{}, ChatMessagesCompanion::insert(chat, true, "hi"));
    const std::int64_t goal = s.insert(Goals{}, GoalsCompanion::insert());
    s.insert(GoalsTasks{}, GoalsTasksCompanion::insert(goal, todo));
    return std::vector<std::int64_t>{project, statusId, todo, chat, message, goal};
  };
  run(fill);
  // A second round moves each counter on to 2, so the ids of 1 after the reset can come only from
  // restarted counters.
  EXPECT_EQ(run(fill), (std::vector<std::int64_t>{2, 2, 2, 2, 2, 2}));

  await(db().resetDb());
  {
    // The block closes this second connection before the tables are filled again.
    RawDatabase raw(path());
    for (const char* table : kTableNames) EXPECT_EQ(raw.integer(std::string("SELECT COUNT(*) FROM ") + table), 0);
    // SQLite keeps the highest id given out per AUTOINCREMENT table here. Deleting the rows alone
    // would leave the 2s in place, and the next fill would return 3s.
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM sqlite_sequence"), 0);
  }
  EXPECT_EQ(run(fill), (std::vector<std::int64_t>{1, 1, 1, 1, 1, 1}));
}

TEST_F(AppDatabaseTest, EveryWriteOfATaskCountsForTheProjectsOnBothSidesOfIt) {
  // The counts in the order project 1, project 2, tasks without a project.
  const auto counts = [&] {
    return std::vector<std::uint64_t>{db().taskWriteCount(1), db().taskWriteCount(2), db().taskWriteCount(kNoProject)};
  };
  run([](DbSession& s) {
    auto task = TodosCompanion::insert("T", at(8), at(9));
    task.projectId = 1;
    s.insert(Todos{}, task);
  });
  EXPECT_EQ(counts(), (std::vector<std::uint64_t>{1, 0, 0}));
  // A statement of the caller's own counts too, for the project the task leaves and for the one it joins.
  run([](DbSession& s) { s.execute("UPDATE todos SET project_id = 2 WHERE id = 1"); });
  // Moving the task from project 1 to project 2 raises both counts by one: {1, 0, 0} becomes {2,
  // 1, 0}.
  EXPECT_EQ(counts(), (std::vector<std::uint64_t>{2, 1, 0}));
  // A job counts once for each project however many rows it wrote; tasks without a project have a count of
  // their own.
  run([](DbSession& s) {
    // Two new tasks without a project add one to the third count, and deleting the task that was
    // moved to project 2 adds one to the second: {2, 1, 0} becomes {2, 2, 1}.
    s.insert(Todos{}, TodosCompanion::insert("U", at(8), at(9)));
    s.insert(Todos{}, TodosCompanion::insert("V", at(8), at(9)));
    s.execute("DELETE FROM todos WHERE project_id = 2");
  });
  EXPECT_EQ(counts(), (std::vector<std::uint64_t>{2, 2, 1}));
  // Reads, and writes of other tables, leave the counts as they are.
  run([](DbSession& s) {
    (void)s.select(Todos{});
    s.insert(Projects{}, ProjectsCompanion::insert("P"));
  });
  EXPECT_EQ(counts(), (std::vector<std::uint64_t>{2, 2, 1}));
}

TEST_F(AppDatabaseTest, AFailingTransactionLeavesNothingAndLaterJobsStillRun) {
  // The future is kept and examined only after the next job has been submitted, so that job really
  // stands in the queue behind a failing one.
  const auto failed = db().transaction([](DbSession& s) {
    s.insert(Projects{}, ProjectsCompanion::insert("Lost"));
    throw std::runtime_error("Failed to create todo");
  });
  const auto later = db().run([](DbSession& s) { return s.select(Projects{}).size(); });
  EXPECT_EQ(failure(failed), "Failed to create todo");
  EXPECT_EQ(await(later), 0u);

  // A database error inside the transaction rolls back what came before it in the same way.
  const auto duplicate = db().transaction([](DbSession& s) {
    s.insert(Projects{}, ProjectsCompanion::insert("Lost too"));
    // Tasks 1 and 2 do not exist, which is accepted, so the first pair goes in and the repeated
    // pair is the only thing that can fail.
    s.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(1, 2));
    s.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(1, 2));
  });
  // SQLite names the columns after this text, so only the fixed part is looked for.
  EXPECT_NE(failure(duplicate).find("UNIQUE constraint failed"), std::string::npos);
  EXPECT_TRUE(run([](DbSession& s) { return s.select(Projects{}); }).empty());
}

TEST_F(AppDatabaseTest, JobsRunAndResolveInSubmissionOrderOnTheCreatingThread) {
  std::vector<std::int64_t> resolved;
  std::vector<QThread*> resolvedOn;
  QThread* ranOn = nullptr;
  QList<QFuture<void>> futures;
  for (int i = 0; i < 20; ++i) {
    // The loop counter is captured by value because the job may run after the loop has moved on.
    futures.append(db().run([i, &ranOn](DbSession& s) {
                         ranOn = QThread::currentThread();
                         return s.insert(Projects{}, ProjectsCompanion::insert(QString::number(i)));
                       })
                       .then([&](std::int64_t id) {
                         // The two vectors have no lock: they rely on the continuations running on
                         // the creating thread, which the last check confirms.
                         resolved.push_back(id);
                         resolvedOn.push_back(QThread::currentThread());
                       }));
  }
  // After this loop all jobs have ended, so ranOn, which the database's thread writes, can be read
  // here.
  for (auto& f : futures) await(f);
  std::vector<std::int64_t> expected(20);
  // The ids in a new table are 1 to 20 in order of insertion. Comparing the resolved ids with them
  // therefore checks the order of running and the order of resolving at once.
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(resolved, expected);
  EXPECT_NE(ranOn, QThread::currentThread());
  for (QThread* thread : resolvedOn) EXPECT_EQ(thread, QThread::currentThread());
}

// The MCP endpoint's thread: its jobs resolve on the database's own threads, counted, while the creating thread
// is stuck in one long piece of work; the watches there hear of the writes once it is free again.
TEST_F(AppDatabaseTest, JobsOfTheAtOnceThreadResolveWithoutTheCreatingThreadAndWatchesStillHearOfThem) {
  auto watch = db().watch({Todos{}}, [](DbSession& s) { return s.select(Todos{}); });
  // The first, empty result has to arrive before the write is submitted; the later change to one
  // row then comes from that write.
  ASSERT_TRUE(waitUntil([&] { return watch->value().has_value(); }));
  QThread endpoint;
  endpoint.start();
  QObject onEndpoint;
  onEndpoint.moveToThread(&endpoint);
  // The thread is registered before it submits a job, so that both of its jobs are resolved under
  // this rule.
  db().resolveAtOnceFor(&endpoint);
  std::atomic<int> resolved{0};
  std::atomic<std::uint64_t> countedWhenResolved{0};
  std::atomic<bool> resolvedOffTheCreatingThread{true};
  QThread* const creating = QThread::currentThread();
  // The call is queued to the event loop of onEndpoint's thread, so the jobs inside are submitted
  // from there and not from the creating thread.
  QMetaObject::invokeMethod(&onEndpoint, [&] {
    const auto done = [&] {
      if (QThread::currentThread() == creating) resolvedOffTheCreatingThread = false;
      ++resolved;
    };
    db().transaction([](DbSession& s) {
          auto task = TodosCompanion::insert("From an agent", at(8), at(9));
          task.projectId = 1;
          return s.insert(Todos{}, task);
        })
        .then([&, done](std::int64_t) {
          // The count is stored before done() raises resolved. Once the waiting loop sees 2, this
          // value is already in place.
          countedWhenResolved = db().taskWriteCount(1);
          done();
        });
    db().read([](DbSession& s) { return s.select(Todos{}).size(); }).then([done](std::size_t) { done(); });
  });
  // No event of this thread runs meanwhile.
  QElapsedTimer busy;
  // The loop below only sleeps and handles no events, so a continuation that needed the creating
  // thread would leave resolved under 2 until the two seconds are over.
  busy.start();
  while (resolved < 2 && busy.elapsed() < 2000) QThread::msleep(1);
  EXPECT_EQ(resolved, 2) << "a job of the endpoint's thread waited for the creating thread";
  EXPECT_TRUE(resolvedOffTheCreatingThread);
  EXPECT_EQ(countedWhenResolved, 1u) << "the write was not counted before its future resolved";
  ASSERT_TRUE(waitUntil([&] { return watch->value() && watch->value()->size() == 1; }));
  EXPECT_EQ(db().writeCount(Todos{}), 1u);
  db().stopResolvingAtOnceFor(&endpoint);
  endpoint.quit();
  // The thread must have ended before the locals go out of scope, because destroying a QThread
  // that still runs aborts the program.
  endpoint.wait();
}

TEST_F(AppDatabaseTest, AFileOfANewerVersionIsRefusedAndLeftAlone) {
  // The folder is made by hand since here the raw connection, not the database, creates the file.
  QDir().mkpath(QFileInfo(path()).path());
  {
    RawDatabase raw(path());
    raw.exec(
        "CREATE TABLE future_things (id INTEGER); INSERT INTO future_things VALUES (1); PRAGMA user_version = 12;");
  }
  const QByteArray before = fileBytes();
  const std::string first = failure(db().run([](DbSession& s) { return s.select(Projects{}); }));
  EXPECT_NE(first.find("schema version 12"), std::string::npos) << first;
  EXPECT_NE(first.find("version 9"), std::string::npos) << first;
  // A write is refused with the very same text as the read before it, so the refusal does not
  // depend on the kind of job.
  EXPECT_EQ(failure(db().run([](DbSession& s) { s.execute("CREATE TABLE x (y)"); })), first);
  closeDatabase();
  EXPECT_EQ(fileBytes(), before);
}

// One unusable file. The name becomes the suffix of the test's name, for which GoogleTest accepts
// only letters, digits and underscores.
struct CorruptCase {
  const char* name;
  QByteArray content;
};

class CorruptFileTest : public DatabaseFixture, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, EveryStatementFailsClearlyAndTheFileIsNeverWritten) {
  QDir().mkpath(QFileInfo(path()).path());
  {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().content);
  }
  const std::string first = failure(db().run([](DbSession& s) { return s.select(Todos{}); }));
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // message begins with the prefix.
  EXPECT_EQ(first.rfind("Cannot open the database file " + path().toStdString() + ": ", 0), 0u) << first;
  EXPECT_NE(first.find("not a database"), std::string::npos) << first;
  // A transaction, a reset and a read have to give the same reason as the first job, although each
  // enters the database by another call.
  EXPECT_EQ(failure(db().transaction([](DbSession& s) { s.insert(Goals{}, GoalsCompanion::insert()); })), first);
  EXPECT_EQ(failure(db().resetDb()), first);
  EXPECT_EQ(failure(db().read([](DbSession& s) { return s.select(Todos{}); })), first);
  closeDatabase();
  EXPECT_EQ(fileBytes(), GetParam().content);
  EXPECT_FALSE(QFile::exists(path() + "-journal"));
}

// Fills up to the given size with bytes that depend only on their position, so each run gets the
// same file. After a head of 4 bytes come 4 * 37 = 148, then 185, 222, and 259 % 251 = 8. A head
// already that long is returned unchanged.
QByteArray repeated(const QByteArray& head, int size) {
  QByteArray out = head;
  while (out.size() < size) out.append(char(out.size() * 37 % 251));
  return out;
}

// SQLite's header text is 16 bytes with its closing zero. The explicit length keeps that zero,
// which a plain C string would drop. This case gets past a check of the header text alone and has
// to be refused for what follows.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileTest,
                         ::testing::Values(CorruptCase{"Text", "these are my notes, not a database\n"},
                                           CorruptCase{"Noise", repeated("\x7f\x45\x4c\x46", 8192)},
                                           CorruptCase{"SqliteMagicThenNoise",
                                                       repeated(QByteArray("SQLite format 3\0", 16), 8192)}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppDatabaseTest, AnUnreachableDatabaseFailsEveryStatementWithItsReason) {
  // This connection has no file, just the reason why there is none. The jobs below must fail with
  // that reason word for word, without a prefix naming a path.
  reopen(DatabaseConnection::unavailable("Unable to get application support directory"));
  EXPECT_EQ(failure(db().run([](DbSession& s) { return s.select(Projects{}); })),
            "Unable to get application support directory");
  EXPECT_EQ(failure(db().createDefaultStatuses(1)), "Unable to get application support directory");
  EXPECT_EQ(failure(db().read([](DbSession& s) { return s.select(Projects{}); })),
            "Unable to get application support directory");
}

// A lock that another connection takes with an open transaction, which the test ends later with
// COMMIT.
struct LockCase {
  const char* name;
  // Run by another connection on the new, empty file before the first job.
  const char* lock;
};

class BusyOpenTest : public DatabaseFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(BusyOpenTest, AFileLockedByAnotherProgramIsOpenedAgainByTheNextJob) {
  QDir().mkpath(QFileInfo(path()).path());
  RawDatabase outside(path());
  outside.exec(GetParam().lock);
  // With a wait of 50 ms the locked attempts give up quickly.
  reopen(connection().withBusyTimeout(std::chrono::milliseconds(50)));

  bool busy = false;
  std::string message;
  // The exception is caught here instead of going through failure(), which gives only the text,
  // because isBusy() is checked too.
  try {
    await(db().run([](DbSession& s) { return s.select(Projects{}).size(); }));
  } catch (const DatabaseError& e) {
    busy = e.isBusy();
    message = e.what();
  }
  EXPECT_TRUE(busy);
  EXPECT_EQ(message, "Cannot use the database file " + path().toStdString() +
                         ": database is locked by another program; try again once it has let go of it");
  EXPECT_EQ(failure(db().read([](DbSession& s) { return s.select(Projects{}).size(); })), message)
      << "a read meets the same lock";
  // Asked through the connection that holds the lock, so the question cannot be blocked. Zero
  // entries mean that no part of the schema was committed.
  EXPECT_EQ(outside.integer("SELECT COUNT(*) FROM sqlite_master"), 0) << "the file was left as it was";

  outside.exec("COMMIT");
  // The same database object is used without reopening it. A lock is a passing condition, so its
  // failure must not stick the way it does for a corrupt file or one of a newer version.
  EXPECT_EQ(run([](DbSession& s) { return s.insert(Projects{}, ProjectsCompanion::insert("After")); }), 1);
  EXPECT_EQ(outside.userVersion(), 9);
  EXPECT_EQ(outside.integer("SELECT COUNT(*) FROM projects"), 1);
}

// BEGIN EXCLUSIVE shuts out even the first read of the new file, which is not yet in write-ahead
// mode. In the second case BEGIN alone locks nothing; the SELECT takes a shared lock that lasts
// until COMMIT, under which others can read but not commit.
INSTANTIATE_TEST_SUITE_P(Cases, BusyOpenTest,
                         ::testing::Values(LockCase{"WriterLockBeforeTheFirstRead", "BEGIN EXCLUSIVE"},
                                           LockCase{"ReaderLockBeforeTheSchemaCommits",
                                                    "BEGIN; SELECT COUNT(*) FROM sqlite_master"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppDatabaseTest, TheApplicationsFileLivesInItsDataFolder) {
  const DatabaseConnection c = AppDatabase::openConnection();
  ASSERT_TRUE(c.failure().isEmpty()) << c.failure().toStdString();
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  EXPECT_TRUE(folder.endsWith("/com.orvane/Vellora")) << folder.toStdString();
  EXPECT_EQ(c.path(), folder + "/database3.sqlite");
  // A null pointer must stop the test here, because the next line turns it into a string.
  ASSERT_NE(sqlite3_temp_directory, nullptr);
  EXPECT_EQ(QString::fromUtf8(sqlite3_temp_directory), QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

TEST_F(AppDatabaseTest, ColumnsTakeTheirDefaultsAndReferencesAreNotEnforced) {
  // created_at is stored in whole seconds, so the lower bound is cut to a whole second too. A row
  // made at 10.7 s is stored as 10 and would otherwise seem older than a start at 10.6 s.
  const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
  const Todo todo = run([](DbSession& s) {
    auto row = TodosCompanion::insert("Plain", at(8), at(9));
    row.statusId = 999;  // names no status: accepted, references are declared only
    const std::int64_t id = s.insert(Todos{}, row);
    return s.selectSingle(Todos{}, {.where = "\"id\" = ?", .params = {id}});
  });
  const QDateTime after = QDateTime::currentDateTime();
  EXPECT_EQ(todo.priority, TodoPriority::low);
  EXPECT_FALSE(todo.isUrgent);
  EXPECT_EQ(todo.position, 0);
  EXPECT_EQ(todo.statusId, 999);
  EXPECT_FALSE(todo.updatedAt || todo.deletedAt || todo.notificationAt || todo.description);
  EXPECT_GE(todo.createdAt, before);
  EXPECT_LE(todo.createdAt, after);

  // The CHECK of the column allows 0 and 1. The task inserted above matters here, since an UPDATE
  // that touches no row checks nothing.
  EXPECT_NE(failure(db().run([](DbSession& s) {
              s.execute("UPDATE todos SET is_urgent = 2");
            })).find("CHECK constraint failed"),
            std::string::npos);

  // Deleting a task leaves its relations: nothing cascades.
  run([&](DbSession& s) {
    // Neither side needs to exist: 42 names no task, and the other side is deleted in the next
    // statement while the relation stays.
    s.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(todo.id, 42));
    s.remove(Todos{}, "\"id\" = ?", {todo.id});
  });
  EXPECT_EQ(run([](DbSession& s) { return s.select(TodoTodoTable{}); }),
            (std::vector<TodoTodoTableData>{{todo.id, 42}}));
}

}  // namespace

TEST_F(AppDatabaseTest, AnOutsideWriterHoldingTheFileDelaysAWriteInsteadOfFailingIt) {
  run([](DbSession& s) { return s.select(Projects{}).size(); });  // the file exists with its tables
  RawDatabase outside(path());
  // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // statement.
  outside.exec("BEGIN IMMEDIATE");
  const auto write = db().run([](DbSession& s) { return s.insert(Projects{}, ProjectsCompanion::insert("Waited")); });
  // The timer fires on this thread, so the lock is released only while failure() below waits and
  // lets events run. The write is by then already submitted.
  QTimer::singleShot(200, [&outside] { outside.exec("COMMIT"); });
  EXPECT_EQ(failure(write), "");
  EXPECT_EQ(outside.integer("SELECT COUNT(*) FROM projects"), 1);
}

TEST_F(AppDatabaseTest, ATransactionThatReadsBeforeItWritesWaitsForAnOutsideWriterAndSeesItsRows) {
  // A write that checks what it refers to first (a task's project, its status) reads before it writes. Begun as
  // a reader, it could not wait for the lock once it had read: it would fail at once, and even after the wait
  // its view would be older than the outside writer's commit.
  run([](DbSession& s) { return s.insert(Projects{}, ProjectsCompanion::insert("Before")); });
  OutsideWriteLock outside(path(), std::chrono::milliseconds(600), "INSERT INTO projects (name) VALUES ('Outside')");
  const auto write = db().transaction([](DbSession& s) {
    const auto before = s.select(Projects{}).size();
    s.insert(Projects{}, ProjectsCompanion::insert("Waited"));
    return before;
  });
  // The count of 2 includes the outside row, so the transaction's view began after the outside
  // commit. A view from before it would have given 1.
  EXPECT_EQ(await(write), 2u);
  // The 50 ms below the requested 600 leave room for inexact timing.
  EXPECT_GE(outside.heldFor(), 550);
  EXPECT_EQ(outside.database().rows("SELECT name FROM projects ORDER BY id"),
            (std::vector<std::string>{"Before", "Outside", "Waited"}));
}

TEST_F(AppDatabaseTest, AWriteThatAnotherProgramHoldsUpPastTheBusyWaitFailsClearlyWhileReadsGoOn) {
  reopen(connection().withBusyTimeout(std::chrono::milliseconds(50)));
  run([](DbSession& s) { return s.insert(Projects{}, ProjectsCompanion::insert("Before")); });
  RawDatabase outside(path());
  outside.exec("BEGIN IMMEDIATE");
  const auto insert = [](DbSession& s) { return s.insert(Projects{}, ProjectsCompanion::insert("Waited")); };
  EXPECT_EQ(failure(db().run(insert)), "Cannot use the database file " + path().toStdString() +
                                           ": database is locked by another program; try again once it has let go "
                                           "of it");
  // In write-ahead mode a reader is not held up by the write lock. It sees the one committed row.
  EXPECT_EQ(await(db().read([](DbSession& s) { return s.select(Projects{}).size(); })), 1u);
  outside.exec("COMMIT");
  // The id is 2, so the failed insert left neither a row nor a used id behind.
  EXPECT_EQ(run(insert), 2);
}

TEST_F(AppDatabaseTest, CloseFinishesTheQueueSettlesEveryFutureAndRefusesLaterJobs) {
  // A chain whose second step is submitted by the first one's continuation, as a repository write does.
  std::vector<std::string> settled;
  // The continuation of the first step returns a future itself, which unwrap() flattens. Each
  // chain is thus finished only when its second job is too.
  QList<QFuture<void>> chains;
  for (int i = 0; i < 50; ++i) {
    chains.append(
        db().run([i](DbSession& s) { return s.insert(Projects{}, ProjectsCompanion::insert(QString::number(i))); })
            .then(QCoreApplication::instance(),
                  [this](std::int64_t id) {
                    return db().run([id](DbSession& s) {
                      return s.select(Projects{}, {.where = "\"id\" = ?", .params = {id}}).size();
                    });
                  })
            .unwrap()
            .then([&settled](std::size_t found) { settled.push_back(found == 1 ? "found" : "missing"); }));
  }
  const auto watch = db().watch({AppDatabase::projects()}, [](DbSession& s) { return s.select(Projects{}).size(); });

  // Close has to run the waiting continuations as well as the jobs, and then the jobs those
  // continuations submit. Emptying the queue just once would leave the second steps undone.
  db().close();
  // Every future has settled by now, without a turn of the event loop.
  for (const auto& chain : chains) EXPECT_TRUE(chain.isFinished());
  EXPECT_EQ(settled, std::vector<std::string>(50, "found"));
  EXPECT_TRUE(db().isClosed());

  // A job after the close gets a future that fails, so its caller is not left waiting.
  EXPECT_EQ(failure(db().run([](DbSession& s) { return s.select(Projects{}).size(); })), "The database is closed");
  db().close();  // a second close does nothing
  RawDatabase raw(path());
  EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM projects"), 50);
}

TEST_F(AppDatabaseTest, ATimeLimitStopsALongStatementAndEndsWithItsBody) {
  // Counts the numbers from 1 to last inside one statement, so the work grows with last while one
  // row comes back. With last = 3 the recursion yields 1, 2 and 3 and the count is 3.
  const auto countTo = [](DbSession& s, std::int64_t last) {
    return s
        .query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT count(*) FROM n",
               {last}, [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; })
        .at(0);
  };
  // Some seconds of work without the limit.
  const auto stopped = db().run([countTo](DbSession& s) {
    return s.withTimeLimit(std::chrono::milliseconds(20), "The search took too long",
                           [&] { return countTo(s, 100'000'000); });
  });
  EXPECT_EQ(failure(stopped), "The search took too long");
  // A body that ends in time returns its own result and the message goes unused. It also shows
  // that the connection still works after a statement was stopped.
  EXPECT_EQ(run([countTo](DbSession& s) {
              return s.withTimeLimit(std::chrono::milliseconds(5000), "unused", [&] { return countTo(s, 1000); });
            }),
            1000);
  // Outside a limit nothing is stopped.
  EXPECT_EQ(run([countTo](DbSession& s) { return countTo(s, 300'000); }), 300'000);
}

TEST_F(AppDatabaseTest, ATimeLimitStopsAScanOfFewRowsThatEachTakeLong) {
  // Each row's LIKE is a single step of SQLite's virtual machine that runs for tens of milliseconds, so the
  // scan takes few steps but seconds.
  run([](DbSession& s) {
    // One transaction around the 60 inserts saves a commit for each.
    s.transaction([&] {
      for (int i = 0; i < 60; ++i) {
        auto row = TodosCompanion::insert("Long", at(8), at(9));
        row.description = QString(kMaxTodoDescriptionLength, u'é');
        s.insert(Todos{}, row);
      }
    });
  });
  // The descriptions hold no "a", so no row matches. From each starting point LIKE can compare up
  // to 255 equal characters before it fails at the "a", and that makes a single row slow.
  const QString pattern = QLatin1Char('%') + QString(255, u'é') + QStringLiteral("a%");
  // The search is a read, so the limit is tested on that path too, where the test before this one
  // goes through run.
  const auto search = db().read([pattern](DbSession& s) {
    return s.withTimeLimit(std::chrono::milliseconds(20), "The search took too long",
                           [&] { return s.select(Todos{}, {.where = "\"description\" LIKE ?", .params = {pattern}}); });
  });
  EXPECT_EQ(failure(search), "The search took too long");
}
