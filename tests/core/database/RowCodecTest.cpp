#include "DatabaseFixture.h"

using namespace vellora;
using namespace vellora::test;

namespace {

QDateTime local(int month, int day, int hour, int minute, int second = 0, int ms = 0) {
  return QDateTime(QDate(2024, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

std::string validationFailure(const std::function<void()>& validateRow) {
  try {
    validateRow();
  } catch (const InvalidDataError& e) {
    return e.what();
  }
  return {};
}

struct ValidationCase {
  const char* name;
  std::function<void()> validateRow;
  std::string expectedReasons;  // the "• field: reason" lines; empty when the row is accepted
};

class ValidationTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ValidationTest, RefusesExactlyTheBadCellsInColumnOrder) {
  const std::string message = validationFailure(GetParam().validateRow);
  if (GetParam().expectedReasons.empty()) {
    EXPECT_EQ(message, "");
    return;
  }
  const std::string separator = " cannot be used for that because: \n";
  const auto at = message.find(separator);
  ASSERT_NE(at, std::string::npos) << message;
  EXPECT_EQ(message.rfind("Sorry, ", 0), 0u) << message;
  EXPECT_EQ(message.substr(at + separator.size()), GetParam().expectedReasons);
}

const std::string kTooLong = "Must at most be 255 characters long.";
const std::string kNotNullable =
    "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
const std::string kRequired = "This value was required, but isn't present";

TodosCompanion task(QString title) {
  return TodosCompanion::insert(std::move(title), local(5, 3, 8, 0), local(5, 3, 9, 0));
}

QString emoji(int count) { return QString::fromUtf8("\xF0\x9F\x98\x80").repeated(count); }  // 2 UTF-16 units each

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidationTest,
    ::testing::Values(
        ValidationCase{"Title255Units", [] { validate(task(QString(255, 'a')), true); }, ""},
        ValidationCase{"Title256Units", [] { validate(task(QString(256, 'a')), true); },
                       "\u2022 title: " + kTooLong + "\n"},
        ValidationCase{"EmojiTitle254UnitsPlusOne", [] { validate(task(emoji(127) + "a"), true); }, ""},
        ValidationCase{"EmojiTitle128Is256Units", [] { validate(task(emoji(128)), true); },
                       "\u2022 title: " + kTooLong + "\n"},
        ValidationCase{"EmptyTitle", [] { validate(task(""), true); },
                       "\u2022 title: Must at least be 1 characters long.\n"},
        ValidationCase{"BlankTitleIsNotTrimmed", [] { validate(task(" "), true); }, ""},
        ValidationCase{"StatusName100", [] { validate(TodoStatusCompanion::insert(QString(100, 'x')), true); }, ""},
        ValidationCase{"StatusName101", [] { validate(TodoStatusCompanion::insert(QString(101, 'x')), true); },
                       "\u2022 name: Must at most be 100 characters long.\n"},
        ValidationCase{"ProjectName256", [] { validate(ProjectsCompanion::insert(QString(256, 'p')), true); },
                       "\u2022 name: " + kTooLong + "\n"},
        ValidationCase{"InsertWithoutStart",
                       [] {
                         auto row = task("T");
                         row.startedAt = Cell<QDateTime>::absent();
                         validate(row, true);
                       },
                       "\u2022 startedAt: " + kRequired + "\n"},
        ValidationCase{"UpdateWithoutStart",
                       [] {
                         TodosCompanion row;
                         row.title = "Renamed";
                         validate(row, false);
                       },
                       ""},
        ValidationCase{"UpdateTitleToNull",
                       [] {
                         TodosCompanion row;
                         row.title = std::nullopt;
                         validate(row, false);
                       },
                       "\u2022 title: " + kNotNullable + "\n"},
        ValidationCase{"UpdateDescriptionToNull",
                       [] {
                         TodosCompanion row;
                         row.description = std::nullopt;
                         validate(row, false);
                       },
                       ""},
        // A NOT NULL column with a default still refuses an explicit null.
        ValidationCase{"NullPriority",
                       [] {
                         auto row = task("T");
                         row.priority = std::nullopt;
                         validate(row, true);
                       },
                       "\u2022 priority: " + kNotNullable + "\n"},
        ValidationCase{"InvalidDateTimeIsNull",
                       [] {
                         auto row = task("T");
                         row.completedAt = QDateTime();
                         validate(row, true);
                       },
                       "\u2022 completedAt: " + kNotNullable + "\n"},
        ValidationCase{"SeveralFailuresInColumnOrder",
                       [] {
                         TodosCompanion row;
                         row.title = "";
                         row.completedAt = local(5, 3, 9, 0);
                         validate(row, true);
                       },
                       "\u2022 title: Must at least be 1 characters long.\n\u2022 startedAt: " + kRequired + "\n"},
        ValidationCase{"MessageWithoutAuthorAndText",
                       [] {
                         ChatMessagesCompanion row;
                         row.chatId = 1;
                         validate(row, true);
                       },
                       "\u2022 isUser: " + kRequired + "\n\u2022 content: " + kRequired + "\n"},
        ValidationCase{"EmptyMessageContentHasNoLengthRule",
                       [] { validate(ChatMessagesCompanion::insert(1, false, ""), true); }, ""},
        ValidationCase{"GoalWithoutAnyCell", [] { validate(GoalsCompanion::insert(), true); }, ""},
        ValidationCase{"ChatWithoutProject", [] { validate(ChatsCompanion{}, true); },
                       "\u2022 projectId: " + kRequired + "\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ValidationMessageTest, NamesThePartialRowInItsTextForm) {
  TodoTodoTableCompanion row;
  row.childId = 5;
  EXPECT_EQ(validationFailure([&] { validate(row, true); }),
            "Sorry, TodoTodoTableCompanion(parentId: absent, childId: 5, rowid: absent) cannot be used for that "
            "because: \n\u2022 parentId: " +
                kRequired + "\n");
}

class RowsTest : public DatabaseFixture {
 protected:
  std::int64_t insertTask(TodosCompanion row) {
    return run([row](DbSession& s) { return s.insert(Todos{}, row); });
  }
  Todo readTask(std::int64_t id) {
    return run([id](DbSession& s) { return s.selectSingle(Todos{}, {.where = "\"id\" = ?", .params = {id}}); });
  }
};

TEST_F(RowsTest, ARefusedWriteSendsNothing) {
  const std::string message = failure(db().transaction([](DbSession& s) {
    s.insert(Projects{}, ProjectsCompanion::insert("Kept out"));
    s.insert(Todos{}, TodosCompanion::insert("", QDateTime::currentDateTime(), QDateTime::currentDateTime()));
  }));
  EXPECT_NE(message.find("\u2022 title: Must at least be 1 characters long."), std::string::npos) << message;
  EXPECT_EQ(RawDatabase(path()).integer("SELECT COUNT(*) FROM projects"), 0);

  // An update without present cells never reaches SQL: its condition is not even parsed.
  EXPECT_EQ(run([](DbSession& s) { return s.update(Todos{}, TodosCompanion{}, "this is not SQL"); }), 0);
}

TEST_F(RowsTest, DateTimesAreStoredAsWholeSecondsAndReadBackAsLocalTime) {
  struct Case {
    QDateTime written;
    std::int64_t storedSeconds;
    QDateTime read;
  };
  const QDateTime beforeEpoch = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);
  const std::vector<Case> cases = {
      {local(5, 3, 10, 15, 30, 999), local(5, 3, 10, 15, 30).toSecsSinceEpoch(), local(5, 3, 10, 15, 30)},
      // The last minute of winter time and the first of summer time, one real hour apart (2024-03-31).
      {local(3, 31, 1, 59, 59, 500), local(3, 31, 1, 59, 59).toSecsSinceEpoch(), local(3, 31, 1, 59, 59)},
      {local(3, 31, 3, 0, 0), local(3, 31, 1, 59, 59).toSecsSinceEpoch() + 1, local(3, 31, 3, 0, 0)},
      // A moment given in UTC is the same instant, read back in local time.
      {QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC), 1729989000, local(10, 27, 2, 30)},
      // Truncation toward zero: -1.5 s is stored as -1 s.
      {beforeEpoch, -1, QDateTime::fromSecsSinceEpoch(-1, Qt::LocalTime)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written.toString(Qt::ISODateWithMs).toStdString());
    const std::int64_t id = insertTask(TodosCompanion::insert("T", c.written, c.written));
    EXPECT_EQ(RawDatabase(path()).integer("SELECT started_at FROM todos WHERE id = " + std::to_string(id)),
              c.storedSeconds);
    const Todo todo = readTask(id);
    EXPECT_EQ(todo.startedAt, c.read);
    EXPECT_EQ(todo.startedAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(todo.startedAt.time().msec(), 0);
  }
  EXPECT_EQ(readTask(2).startedAt.offsetFromUtc(), 3600);
  EXPECT_EQ(readTask(3).startedAt.offsetFromUtc(), 7200);
}

TEST_F(RowsTest, RowsAreValuesEqualFieldByField) {
  auto row = TodosCompanion::insert("Buy milk", local(5, 3, 8, 0), local(5, 3, 9, 0));
  row.description = "2 litres";
  row.notificationAt = local(5, 3, 7, 45);
  row.priority = TodoPriority::high;
  row.statusId = 3;
  const std::int64_t id = insertTask(row);
  const Todo first = readTask(id);
  const Todo second = readTask(id);
  EXPECT_EQ(first, second);
  EXPECT_EQ(qHash(first), qHash(second));
  EXPECT_EQ(std::hash<Todo>{}(first), std::hash<Todo>{}(second));

  const std::vector<std::pair<const char*, std::function<void(Todo&)>>> changes = {
      {"id", [](Todo& t) { t.id += 1; }},
      {"title", [](Todo& t) { t.title += "!"; }},
      {"description", [](Todo& t) { t.description.reset(); }},
      {"startedAt", [](Todo& t) { t.startedAt = t.startedAt.addSecs(1); }},
      {"completedAt", [](Todo& t) { t.completedAt = t.completedAt.addSecs(1); }},
      {"createdAt", [](Todo& t) { t.createdAt = t.createdAt.addSecs(1); }},
      {"updatedAt", [](Todo& t) { t.updatedAt = t.createdAt; }},
      {"deletedAt", [](Todo& t) { t.deletedAt = t.createdAt; }},
      {"notificationAt", [](Todo& t) { t.notificationAt.reset(); }},
      {"priority", [](Todo& t) { t.priority = TodoPriority::medium; }},
      {"isUrgent", [](Todo& t) { t.isUrgent = true; }},
      {"position", [](Todo& t) { t.position = 1; }},
      {"statusId", [](Todo& t) { t.statusId = 4; }},
      {"projectId", [](Todo& t) { t.projectId = 1; }},
  };
  for (const auto& [field, change] : changes) {
    Todo changed = first;
    change(changed);
    EXPECT_NE(changed, first) << field;
    EXPECT_NE(qHash(changed), qHash(first)) << field;
  }
  // The same instant written in another time zone form (UTC) is the same value.
  Todo utc = first;
  utc.startedAt = utc.startedAt.toUTC();
  EXPECT_EQ(utc, first);
  EXPECT_EQ(qHash(utc), qHash(first));
}

TEST_F(RowsTest, TextAndJsonFormsListEveryFieldInOrder) {
  auto row = TodosCompanion::insert("Buy milk", local(5, 3, 8, 0), local(5, 3, 9, 30));
  row.priority = TodoPriority::medium;
  row.isUrgent = true;
  const Todo todo = readTask(insertTask(row));
  const std::string created =
      todo.createdAt.toOffsetFromUtc(todo.createdAt.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
  EXPECT_EQ(rowText(todo),
            "Todo(id: 1, title: Buy milk, description: null, startedAt: 2024-05-03T08:00:00.000+02:00, "
            "completedAt: 2024-05-03T09:30:00.000+02:00, createdAt: " +
                created +
                ", updatedAt: null, deletedAt: null, notificationAt: null, priority: TodoPriority.medium, "
                "isUrgent: true, position: 0, statusId: null, projectId: null)");

  const nlohmann::ordered_json json = toJson(todo);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "description", "startedAt", "completedAt", "createdAt",
                                            "updatedAt", "deletedAt", "notificationAt", "priority", "isUrgent",
                                            "position", "statusId", "projectId"}));
  EXPECT_EQ(json["startedAt"], local(5, 3, 8, 0).toSecsSinceEpoch() * 1000);
  EXPECT_EQ(json["priority"], "medium");
  EXPECT_EQ(json["isUrgent"], true);
  EXPECT_TRUE(json["description"].is_null());
  EXPECT_EQ(toJson(GoalsTask{3, 9}).dump(), R"({"goalId":3,"todoId":9})");
  EXPECT_EQ(rowText(Goal{2, std::nullopt, QString("Trip"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC)}),
            "Goal(id: 2, projectId: null, title: Trip, createdAt: 1970-01-01T00:00:00.000Z)");
}

TEST_F(RowsTest, UpdatesWriteOnlyThePresentCells) {
  auto row = TodosCompanion::insert("Call", local(5, 3, 8, 0), local(5, 3, 9, 0));
  row.description = "about the trip";
  row.priority = TodoPriority::high;
  const std::int64_t id = insertTask(row);
  const Todo before = readTask(id);

  TodosCompanion change;
  change.description = std::nullopt;
  change.position = 4;
  EXPECT_EQ(run([&](DbSession& s) { return s.update(Todos{}, change, "\"id\" = ?", {id}); }), 1);
  Todo expected = before;
  expected.description.reset();
  expected.position = 4;
  EXPECT_EQ(readTask(id), expected);
  EXPECT_EQ(RawDatabase(path()).rows("SELECT description IS NULL FROM todos"), std::vector<std::string>{"1"});
  EXPECT_EQ(run([&](DbSession& s) { return s.update(Todos{}, change, "\"id\" = ?", {id + 1}); }), 0);
}

TEST_F(RowsTest, AnUnreadableRowFailsTheWholeQuery) {
  insertTask(TodosCompanion::insert("fine", local(5, 3, 8, 0), local(5, 3, 9, 0)));
  insertTask(TodosCompanion::insert("odd", local(5, 3, 8, 0), local(5, 3, 9, 0)));
  RawDatabase(path()).exec("UPDATE todos SET priority = 'urgent' WHERE title = 'odd'");
  EXPECT_EQ(failure(db().run([](DbSession& s) { return s.select(Todos{}); })),
            "The column todos.priority holds \"urgent\", which is not a priority (low, medium or high)");

  const std::string missingNull = failure(db().run([](DbSession& s) {
    return s.query("SELECT NULL AS goal_id, 1 AS todo_id", {}, [](const ResultRow& r) { return r.read<GoalsTask>(); });
  }));
  EXPECT_EQ(missingNull, "The column goals_tasks.goal_id is NOT NULL but holds NULL");
}

TEST_F(RowsTest, JoinedTablesAreReadUnderTheirAliases) {
  run([](DbSession& s) {
    auto status = TodoStatusCompanion::insert("Doing");
    status.color = 0xFF4FC3F7;
    const std::int64_t statusId = s.insert(TodoStatus{}, status);
    auto todo = TodosCompanion::insert("Write", local(5, 3, 8, 0), local(5, 3, 9, 0));
    todo.statusId = statusId;
    s.insert(Todos{}, todo);
  });
  const auto pairs = run([](DbSession& s) {
    const std::string sql = "SELECT " + Todos::info().selectList("t") + ", " + TodoStatus::info().selectList("s") +
                            " FROM todos t JOIN todo_status s ON s.id = t.status_id WHERE s.name = ?";
    return s.query(sql, {"Doing"}, [](const ResultRow& r) {
      return std::pair{r.read<Todo>("t"), r.read<TodoStatusData>("s")};
    });
  });
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first.title, "Write");
  EXPECT_EQ(pairs[0].first.statusId, 1);
  EXPECT_EQ(pairs[0].second, (TodoStatusData{1, "Doing", 0xFF4FC3F7, std::nullopt}));
}

TEST_F(RowsTest, IdListsAndLimitsAreBoundValues) {
  run([](DbSession& s) {
    for (const char* name : {"a", "b", "c", "d"}) s.insert(Projects{}, ProjectsCompanion::insert(name));
  });
  const auto chosen = run([](DbSession& s) {
    return s.select(Projects{}, {.where = "\"id\" IN (SELECT value FROM json_each(?))",
                                 .params = {idList({4, 2, 4})},
                                 .orderBy = "\"id\" DESC",
                                 .limit = 5});
  });
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].name, "d");
  EXPECT_EQ(chosen[1].name, "b");
  // Text that looks like SQL is only ever a value.
  const auto none =
      run([](DbSession& s) { return s.select(Projects{}, {.where = "\"name\" = ?", .params = {"a' OR '1'='1"}}); });
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(run([](DbSession& s) { return s.insertOrIgnore(Goals{}, GoalsCompanion{.id = 1}); }), 1);
  EXPECT_EQ(run([](DbSession& s) { return s.insertOrIgnore(Goals{}, GoalsCompanion{.id = 1}); }), std::nullopt);
  EXPECT_EQ(run([](DbSession& s) { return s.selectSingle(Goals{}, {}); }).title, std::nullopt);
}

}  // namespace
