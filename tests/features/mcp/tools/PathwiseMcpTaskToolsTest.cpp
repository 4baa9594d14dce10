#include <gtest/gtest.h>

#include "TodoRepositoryFixture.h"
#include "features/mcp/tools/McpDateTime.h"
#include "features/mcp/tools/PathwiseMcpTaskTools.h"
#include "features/project/data/ProjectRepositoryImpl.h"

using namespace vellora;
using namespace vellora::test;
using json = nlohmann::ordered_json;

namespace {

using Body = QFuture<McpToolResult> (PathwiseMcpTaskTools::*)(const json&);

// The tools over real repositories on a database of their own, with the project "Inbox" (id 1) and its default
// statuses Pending (1), In Progress (2) and Completed (3).
class PathwiseMcpTaskToolsTest : public TodoRepositoryFixture {
 protected:
  void SetUp() override { await(projectRepository.createProject("Inbox")); }

  // What the tool answers; a failure (which the server answers "Tool execution failed.") as its message
  // after "failed: ".
  McpToolResult call(Body body, const json& arguments) {
    McpToolResult result;
    try {
      result = await((tools.*body)(arguments));
    } catch (const std::exception& error) {
      result = McpToolResult::error(std::string("failed: ") + error.what());
    }
    deliverEvents();
    return result;
  }
  // The JSON of a successful answer.
  json answer(Body body, const json& arguments) {
    const McpToolResult result = call(body, arguments);
    EXPECT_FALSE(result.isError) << result.text;
    return result.isError ? json() : json::parse(result.text);
  }
  bool fails(Body body, const json& arguments) {
    const McpToolResult result = call(body, arguments);
    return result.isError && result.text.rfind("failed: ", 0) == 0;
  }
  json createTask(const json& arguments) { return answer(&PathwiseMcpTaskTools::createTask, arguments); }
  json task(std::int64_t id) { return answer(&PathwiseMcpTaskTools::getTask, {{"id", id}}); }
  // "started_at|completed_at|notification_at|status_id" of a stored task, as local text.
  std::string stored(std::int64_t id) {
    const auto row = await(repo().getSingleTodo(id));
    if (!row) return "none";
    const auto text = [](const std::optional<QDateTime>& t) {
      return t ? t->toString("yyyy-MM-dd HH:mm").toStdString() : std::string("NULL");
    };
    return text(row->startedAt) + "|" + text(row->completedAt) + "|" + text(row->notificationAt) + "|" +
           (row->statusId ? std::to_string(*row->statusId) : "NULL");
  }
  std::int64_t taskCount() { return raw().integer("SELECT count(*) FROM todos"); }

  ProjectRepositoryImpl projectRepository{db()};
  PathwiseMcpTaskTools tools{repo(), projectRepository};
};

TEST_F(PathwiseMcpTaskToolsTest, ProjectsAndStatusesAreListedAndCreated) {
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::listProjects, json::object()).dump(), R"([{"id":1,"name":"Inbox"}])");
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::createProject, {{"name", "Haus & Garten ✓"}}).dump(),
            R"({"id":2,"name":"Haus & Garten ✓"})");
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::listStatuses, {{"project_id", 2}}).dump(),
            R"([{"id":4,"name":"Pending"},{"id":5,"name":"In Progress"},{"id":6,"name":"Completed"}])");
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::listStatuses, {{"project_id", 99}}).dump(), "[]");

  EXPECT_EQ(call(&PathwiseMcpTaskTools::createStatus, {{"project_id", 1}, {"name", "Review"}}).text, R"("created")");
  EXPECT_EQ(call(&PathwiseMcpTaskTools::createStatus, {{"project_id", 99}, {"name", "Elsewhere"}, {"color", 255}}).text,
            R"("created")");
  // Wider than 32 bits, negative, or a name the table refuses: nothing is stored.
  EXPECT_TRUE(
      fails(&PathwiseMcpTaskTools::createStatus, {{"project_id", 1}, {"name", "Wide"}, {"color", 0x1FFFFFFFFLL}}));
  EXPECT_TRUE(fails(&PathwiseMcpTaskTools::createStatus, {{"project_id", 1}, {"name", "Negative"}, {"color", -1}}));
  EXPECT_TRUE(fails(&PathwiseMcpTaskTools::createStatus, {{"project_id", 1}, {"name", ""}}));
  EXPECT_TRUE(fails(&PathwiseMcpTaskTools::createProject, {{"name", ""}}));
  EXPECT_EQ(rows("SELECT name || ':' || color || ':' || project_id FROM todo_status WHERE id > 6"),
            (std::vector<std::string>{"Review:4287137928:1", "Elsewhere:255:99"}));
  EXPECT_EQ(raw().integer("SELECT count(*) FROM projects"), 2);
}

TEST_F(PathwiseMcpTaskToolsTest, ListingAnEmptyDatabaseAnswersAnEmptyArray) {
  raw().exec("DELETE FROM todo_status; DELETE FROM projects");
  EXPECT_EQ(call(&PathwiseMcpTaskTools::listProjects, json::object()).text, "[]");
}

TEST_F(PathwiseMcpTaskToolsTest, ATaskWithOnlyTitleStartsNowForAnHourInTheFirstStatus) {
  const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
  const json created = createTask({{"project_id", 1}, {"title", "Buy milk"}});
  const QDateTime after = QDateTime::currentDateTime();

  const auto row = await(repo().getSingleTodo(created["id"].get<std::int64_t>()));
  ASSERT_TRUE(row);
  EXPECT_GE(row->startedAt, before);
  EXPECT_LE(row->startedAt, after);
  EXPECT_EQ(row->startedAt.secsTo(row->completedAt), 3600);
  EXPECT_FALSE(row->notificationAt);
  // Every key, in its order, as the agent reads it.
  EXPECT_EQ(created.dump(), R"({"id":1,"title":"Buy milk","description":null,"priority":"low","is_urgent":false,)"
                            R"("status_id":1,"project_id":1,"started_at":")" +
                                McpDateTime::localText(row->startedAt) + R"(","completed_at":")" +
                                McpDateTime::localText(row->completedAt) + R"("})");
  EXPECT_TRUE(relations().empty());
  EXPECT_EQ(journal.back(), "event add 1");
}

TEST_F(PathwiseMcpTaskToolsTest, CreatedTasksFollowTheDraftRules) {
  const json start = {{"started_at", "2025-05-03T09:00:00"}};
  struct Case {
    const char* name;
    json fields;
    std::string stored;  // start|end|reminder|status
  };
  const std::vector<Case> cases = {
      {"end before start moves a day later",
       {{"completed_at", "2025-05-03T08:00"}},
       "2025-05-03 09:00|2025-05-04 08:00|NULL|1"},
      {"duration", {{"duration_minutes", 30}}, "2025-05-03 09:00|2025-05-03 09:30|NULL|1"},
      {"stated end wins over duration",
       {{"completed_at", "2025-05-03T11:00"}, {"duration_minutes", 30}},
       "2025-05-03 09:00|2025-05-03 11:00|NULL|1"},
      {"zero duration is an hour", {{"duration_minutes", 0}}, "2025-05-03 09:00|2025-05-03 10:00|NULL|1"},
      {"negative duration is an hour", {{"duration_minutes", -20}}, "2025-05-03 09:00|2025-05-03 10:00|NULL|1"},
      {"status by exact name", {{"status", "In Progress"}}, "2025-05-03 09:00|2025-05-03 10:00|NULL|2"},
      {"status name in another case matches nothing",
       {{"status", "in progress"}},
       "2025-05-03 09:00|2025-05-03 10:00|NULL|1"},
      {"status id wins and is not checked",
       {{"status_id", 77}, {"status", "Completed"}},
       "2025-05-03 09:00|2025-05-03 10:00|NULL|77"},
      {"reminder minutes", {{"remind_minutes_before", 15}}, "2025-05-03 09:00|2025-05-03 10:00|2025-05-03 08:45|1"},
      {"zero minutes remind at the start",
       {{"remind_minutes_before", 0}},
       "2025-05-03 09:00|2025-05-03 10:00|2025-05-03 09:00|1"},
      {"negative minutes give no reminder",
       {{"remind_minutes_before", -5}},
       "2025-05-03 09:00|2025-05-03 10:00|NULL|1"},
      {"reminder clock time",
       {{"remind_at", "2025-05-03T08:30"}},
       "2025-05-03 09:00|2025-05-03 10:00|2025-05-03 08:30|1"},
      {"reminder at the start",
       {{"remind_at", "2025-05-03T09:00"}},
       "2025-05-03 09:00|2025-05-03 10:00|2025-05-03 09:00|1"},
      {"reminder after the start is at the start",
       {{"remind_at", "2025-05-03T12:00"}, {"remind_minutes_before", 30}},
       "2025-05-03 09:00|2025-05-03 10:00|2025-05-03 09:00|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json arguments = {{"project_id", 1}, {"title", c.name}};
    arguments.update(start);
    arguments.update(c.fields);
    const json created = createTask(arguments);
    ASSERT_TRUE(created.is_object());
    EXPECT_EQ(stored(created["id"].get<std::int64_t>()), c.stored);
  }
}

TEST_F(PathwiseMcpTaskToolsTest, TaskTimesAreAnsweredInLocalTime) {
  const json created = createTask({{"project_id", 1},
                                   {"title", "Call"},
                                   {"description", "Über den Zaun"},
                                   {"priority", "high"},
                                   {"is_urgent", true},
                                   {"started_at", "2025-05-03T07:00:00Z"},
                                   {"completed_at", "2025-05-03T10:30:00+02:00"}});
  EXPECT_EQ(created.dump(), R"({"id":1,"title":"Call","description":"Über den Zaun","priority":"high",)"
                            R"("is_urgent":true,"status_id":1,"project_id":1,"started_at":"2025-05-03T09:00:00.000",)"
                            R"("completed_at":"2025-05-03T10:30:00.000"})");
  EXPECT_EQ(task(1), created);

  // A task stored without project or status, as older data may hold it.
  create({.title = "Loose", .startedAt = local(5, 3, 9), .completedAt = local(5, 3, 10)});
  EXPECT_EQ(task(2)["project_id"], nullptr);
  EXPECT_EQ(task(2)["status_id"], nullptr);
}

TEST_F(PathwiseMcpTaskToolsTest, ANewTaskIsRelatedToTheListedTasks) {
  createTask({{"project_id", 1}, {"title", "Pack"}});
  createTask({{"project_id", 1}, {"title", "Load"}});
  createTask({{"project_id", 1}, {"title", "Drive"}, {"related_task_ids", {1, 2}}});
  EXPECT_EQ(relations(), (std::vector<std::string>{"3>1", "3>2"}));
}

TEST_F(PathwiseMcpTaskToolsTest, RepeatedRelatedIdsCountOnceAndAPhantomIdIsRefusedWithItsReason) {
  createTask({{"project_id", 1}, {"title", "Pack"}});
  createTask({{"project_id", 1}, {"title", "Load"}});
  createTask({{"project_id", 1}, {"title", "Drive"}, {"related_task_ids", {2, 1, 2, 1}}});
  EXPECT_EQ(relations(), (std::vector<std::string>{"3>2", "3>1"}));

  const auto goalsBefore = memberships();
  const McpToolResult phantom = McpToolResult::error("Related task 42 does not exist");
  EXPECT_EQ(
      call(&PathwiseMcpTaskTools::createTask, {{"project_id", 1}, {"title", "Ghost"}, {"related_task_ids", {1, 42}}}),
      phantom);
  EXPECT_EQ(call(&PathwiseMcpTaskTools::updateTask, {{"id", 3}, {"title", "Ghost"}, {"related_task_ids", {42}}}),
            phantom);
  EXPECT_EQ(taskCount(), 3);
  EXPECT_EQ(task(3)["title"], "Drive");
  EXPECT_EQ(relations(), (std::vector<std::string>{"3>2", "3>1"}));
  EXPECT_EQ(memberships(), goalsBefore);
}

TEST_F(PathwiseMcpTaskToolsTest, TextIsStoredAndAnsweredExactlyAsSent) {
  // A leading U+FEFF looks like a byte order mark to UTF-8 and UTF-16 decoders, which would drop it.
  const std::vector<std::string> texts = {"\uFEFFPlan", "\uFEFF", "Plan\uFEFF", "\uFEFF\uFEFFtwo", "Süß ✓ 😀"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const json created = createTask({{"project_id", 1}, {"title", text}, {"description", text}});
    EXPECT_EQ(created["title"], text);
    EXPECT_EQ(created["description"], text);
    const std::int64_t id = created["id"];
    EXPECT_EQ(task(id)["title"], text);
    EXPECT_EQ(rows("SELECT hex(title) FROM todos WHERE id = " + std::to_string(id)),
              std::vector<std::string>{QByteArray::fromStdString(text).toHex().toUpper().toStdString()});
    EXPECT_EQ(answer(&PathwiseMcpTaskTools::updateTask, {{"id", id}, {"title", text + "!"}})["title"], text + "!");
  }
}

TEST_F(PathwiseMcpTaskToolsTest, BadTaskFieldsFailWithoutWriting) {
  const std::vector<json> cases = {
      {{"project_id", 1}, {"title", "a"}, {"started_at", "tomorrow"}},
      {{"project_id", 1}, {"title", "a"}, {"completed_at", "2025-02-30T10:00"}},
      {{"project_id", 1}, {"title", "a"}, {"remind_at", "08:00"}},  // a clock time needs its date
      {{"project_id", 1}, {"title", "a"}, {"duration_minutes", 9'000'000'000'000'000'000.0}},
      {{"project_id", 1}, {"title", ""}},
      {{"project_id", 1}, {"title", std::string(256, 'x')}},
  };
  for (const json& arguments : cases) {
    SCOPED_TRACE(arguments.dump());
    EXPECT_TRUE(fails(&PathwiseMcpTaskTools::createTask, arguments));
  }
  EXPECT_EQ(taskCount(), 0);
  EXPECT_TRUE(journal.empty());
}

TEST_F(PathwiseMcpTaskToolsTest, CreateTasksStoresItemsInOrderAndKeepsThoseBeforeAFailure) {
  const json created = answer(
      &PathwiseMcpTaskTools::createTasks,
      {{"project_id", 1}, {"tasks", {{{"title", "Wake up"}}, {{"title", "Stretch"}, {"related_task_ids", {1}}}}}});
  EXPECT_EQ(created.dump(), R"({"created":[1,2]})");
  EXPECT_EQ(relations(), std::vector<std::string>{"2>1"});

  EXPECT_TRUE(
      fails(&PathwiseMcpTaskTools::createTasks,
            {{"project_id", 1},
             {"tasks", {{{"title", "Kept"}}, {{"title", "Bad"}, {"started_at", "soon"}}, {{"title", "Never"}}}}}));
  EXPECT_EQ(rows("SELECT title FROM todos ORDER BY id"), (std::vector<std::string>{"Wake up", "Stretch", "Kept"}));
}

TEST_F(PathwiseMcpTaskToolsTest, ListTasksFiltersOneProject) {
  createTask({{"project_id", 1}, {"title", "Buy milk"}, {"is_urgent", true}});
  createTask({{"project_id", 1}, {"title", "Call mum"}, {"description", "about the MILK"}, {"status", "Completed"}});
  createTask({{"project_id", 1}, {"title", "Read"}});
  createTask({{"project_id", 2}, {"title", "Milk elsewhere"}});
  const auto titles = [&](const json& arguments) {
    std::vector<std::string> out;
    for (const json& t : answer(&PathwiseMcpTaskTools::listTasks, arguments)) out.push_back(t["title"]);
    return out;
  };
  using Titles = std::vector<std::string>;
  EXPECT_EQ(titles({{"project_id", 1}}), (Titles{"Buy milk", "Call mum", "Read"}));
  EXPECT_EQ(titles({{"project_id", 1}, {"search", "milk"}}), (Titles{"Buy milk", "Call mum"}));
  EXPECT_EQ(titles({{"project_id", 1}, {"status_id", 3}}), Titles{"Call mum"});
  EXPECT_EQ(titles({{"project_id", 1}, {"is_urgent", false}}), (Titles{"Call mum", "Read"}));
  EXPECT_EQ(titles({{"project_id", 1}, {"search", "milk"}, {"is_urgent", true}}), Titles{"Buy milk"});
  EXPECT_EQ(titles({{"project_id", 5}}), Titles{});
  // The list holds each task in the same form as get_task.
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::listTasks, {{"project_id", 2}})[0], task(4));
}

TEST_F(PathwiseMcpTaskToolsTest, AListIsKeptUntilATaskIsWrittenThenReadAgain) {
  createTask({{"project_id", 1}, {"title", "Buy milk"}});
  const auto titles = [&](const json& arguments) {
    std::vector<std::string> out;
    for (const json& t : answer(&PathwiseMcpTaskTools::listTasks, arguments)) out.push_back(t["title"]);
    return out;
  };
  using Titles = std::vector<std::string>;
  const json all = {{"project_id", 1}};
  EXPECT_EQ(titles(all), Titles{"Buy milk"});
  // A write from outside the application (a tool on the file) is not seen while the kept answer stands...
  raw().exec("UPDATE todos SET title = 'Changed outside' WHERE id = 1");
  EXPECT_EQ(titles(all), Titles{"Buy milk"});
  // ...and every write of the application's own makes the next list read again, whatever it changed.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"create",
       [&] {
         createTask({{"project_id", 1}, {"title", "Call mum"}});
       }},
      {"update",
       [&] {
         answer(&PathwiseMcpTaskTools::updateTask, {{"id", 2}, {"title", "Call dad"}});
       }},
      {"move", [&] { await(repo().moveTodos(3, {2})); }},
      {"delete",
       [&] {
         answer(&PathwiseMcpTaskTools::deleteTasks, {{"ids", {1}}});
       }},
  };
  const std::vector<Titles> expected = {
      {"Changed outside", "Call mum"}, {"Changed outside", "Call dad"}, {"Changed outside", "Call dad"}, {"Call dad"}};
  for (std::size_t i = 0; i < writes.size(); ++i) {
    titles({{"project_id", 1}, {"status_id", 3}});  // kept too, under its own filter
    writes[i].second();
    EXPECT_EQ(titles(all), expected[i]) << writes[i].first;
  }
  EXPECT_EQ(titles({{"project_id", 1}, {"status_id", 3}}), Titles{"Call dad"});
}

TEST_F(PathwiseMcpTaskToolsTest, AMissingTaskAnswersTaskNotFoundAndWritesNothing) {
  const McpToolResult missing = McpToolResult::error("Task not found");
  EXPECT_EQ(call(&PathwiseMcpTaskTools::getTask, {{"id", 42}}), missing);
  // Even with fields that would fail on their own, the missing task is what is answered.
  EXPECT_EQ(call(&PathwiseMcpTaskTools::updateTask, {{"id", 42}, {"title", "x"}, {"started_at", "garbage"}}), missing);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(taskCount(), 0);
}

TEST_F(PathwiseMcpTaskToolsTest, UpdateReplacesOnlyTheGivenFields) {
  createTask({{"project_id", 1},
              {"title", "Dentist"},
              {"description", "Bring the card"},
              {"priority", "medium"},
              {"status", "In Progress"},
              {"started_at", "2025-05-03T09:00"},
              {"completed_at", "2025-05-03T10:00"},
              {"remind_minutes_before", 30}});
  struct Case {
    const char* name;
    json fields;
    std::string stored;  // start|end|reminder|status after the update
  };
  // Each case updates the state the case before it left.
  const std::vector<Case> cases = {
      {"a moved start carries the reminder and keeps the end",
       {{"started_at", "2025-05-03T08:00"}},
       "2025-05-03 08:00|2025-05-03 10:00|2025-05-03 07:30|2"},
      {"a status name that matches nothing keeps the status",
       {{"status", "in progress"}},
       "2025-05-03 08:00|2025-05-03 10:00|2025-05-03 07:30|2"},
      {"status by name", {{"status", "Completed"}}, "2025-05-03 08:00|2025-05-03 10:00|2025-05-03 07:30|3"},
      {"a negative lead keeps the reminder",
       {{"remind_minutes_before", -1}},
       "2025-05-03 08:00|2025-05-03 10:00|2025-05-03 07:30|3"},
      {"a new lead", {{"remind_minutes_before", 10}}, "2025-05-03 08:00|2025-05-03 10:00|2025-05-03 07:50|3"},
      {"a duration ends from the start",
       {{"duration_minutes", 45}},
       "2025-05-03 08:00|2025-05-03 08:45|2025-05-03 07:50|3"},
      {"an end before the start moves a day later",
       {{"started_at", "2025-05-03T20:00"}, {"completed_at", "2025-05-03T01:00"}},
       "2025-05-03 20:00|2025-05-04 01:00|2025-05-03 19:50|3"},
      {"status id", {{"status_id", 1}}, "2025-05-03 20:00|2025-05-04 01:00|2025-05-03 19:50|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json arguments = {{"id", 1}};
    arguments.update(c.fields);
    const json updated = answer(&PathwiseMcpTaskTools::updateTask, arguments);
    EXPECT_EQ(stored(1), c.stored);
    EXPECT_EQ(updated, task(1));
  }
  const json updated =
      answer(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"title", "Dentist at 8"}, {"is_urgent", true}});
  EXPECT_EQ(updated["title"], "Dentist at 8");
  EXPECT_EQ(updated["description"], "Bring the card");
  EXPECT_EQ(updated["priority"], "medium");
  EXPECT_EQ(updated["is_urgent"], true);
  EXPECT_EQ(journal.back(), "event update 1");
}

TEST_F(PathwiseMcpTaskToolsTest, UpdateKeepsOrReplacesRelationsEachIdOnce) {
  for (const char* title : {"A", "B", "C"}) createTask({{"project_id", 1}, {"title", title}});
  // A and B related both ways: B is listed twice among A's related tasks.
  raw().exec("INSERT INTO todo_todo_table (parent_id, child_id) VALUES (1, 2), (2, 1)");
  ASSERT_EQ(await(repo().getRelatedByTodo(1)).size(), 2u);

  EXPECT_EQ(answer(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"title", "A2"}})["title"], "A2");
  EXPECT_EQ(relations(), std::vector<std::string>{"2>1"});

  answer(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"related_task_ids", {3, 2, 3}}});
  EXPECT_EQ(relations(), (std::vector<std::string>{"3>1", "2>1"}));
  answer(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"related_task_ids", json::array()}});
  EXPECT_TRUE(relations().empty());
}

TEST_F(PathwiseMcpTaskToolsTest, UpdateFailuresWriteNothing) {
  create({.title = "Loose", .startedAt = local(5, 3, 9), .completedAt = local(5, 3, 10)});
  const std::string before = stored(1);
  journal.clear();
  // A status by name needs the task's project; bad date text fails.
  EXPECT_TRUE(fails(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"status", "Pending"}}));
  EXPECT_TRUE(fails(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"title", "x"}, {"remind_at", "9am"}}));
  EXPECT_TRUE(fails(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"title", ""}}));
  EXPECT_EQ(stored(1), before);
  EXPECT_EQ(rows("SELECT title FROM todos"), std::vector<std::string>{"Loose"});
  EXPECT_TRUE(journal.empty());
}

TEST_F(PathwiseMcpTaskToolsTest, DeleteStopsAtTheFirstMissingTask) {
  for (const char* title : {"A", "B", "C", "D"}) createTask({{"project_id", 1}, {"title", title}});
  EXPECT_TRUE(fails(&PathwiseMcpTaskTools::deleteTasks, {{"ids", {1, 99, 3}}}));
  EXPECT_EQ(rows("SELECT id FROM todos ORDER BY id"), (std::vector<std::string>{"2", "3", "4"}));

  EXPECT_EQ(call(&PathwiseMcpTaskTools::deleteTasks, {{"ids", {2, 3, 4}}}).text, R"("deleted 3")");
  EXPECT_EQ(taskCount(), 0);
}

}  // namespace
