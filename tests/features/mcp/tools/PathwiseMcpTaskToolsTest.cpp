/*
 * Runs the project, status and task tools against real repositories and a test database, and
 * compares what they answer and what they store with expected values. Most tests hand a pointer to
 * a tool method and its JSON arguments to call(), which waits for the future, turns exceptions
 * into results and delivers events; refusal() and answer() build on it and return the reason or
 * the parsed JSON. Effects are then checked past the tools, with stored(), rows(), relations() and
 * the journal of the base fixture. Ids are written as literal numbers, so the order in which a
 * test creates projects and tasks decides what its later lines refer to. One test goes through the
 * protocol server instead, and a derived fixture repeats the writes on a full disk.
 */
#include <gtest/gtest.h>

#include "FullDiskVfs.h"
#include "TodoRepositoryFixture.h"
#include "features/mcp/protocol/JsonRpc.h"
#include "features/mcp/protocol/McpProtocolServer.h"
#include "features/mcp/tools/McpDateTime.h"
#include "features/mcp/tools/PathwiseMcpTaskTools.h"
#include "features/mcp/tools/PathwiseMcpTools.h"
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
  // Waits for the project before any test body runs, because the tests name project 1 and statuses
  // 1 to 3 by number. A second project created later in a test therefore gets id 2 and statuses 4
  // to 6.
  void SetUp() override { await(projectRepository.createProject("Inbox")); }

  // What the tool answers; a refusal as the server answers it, any other failure (answered with the generic
  // text alone) as its message after "internal: ".
  McpToolResult call(Body body, const json& arguments) {
    McpToolResult result;
    try {
      // Both the call and the wait stand inside the try, so a tool may throw at once or fail
      // through its future and ends up in the same handlers.
      result = await((tools.*body)(arguments));
    } catch (const McpToolRefusal& refusal) {
      // Handlers are tried in order, so this one stands before the general one, which would
      // otherwise be free to take a refusal and label it "internal: ".
      result = McpToolResult::failed(refusal.what());
    } catch (const std::exception& error) {
      result = McpToolResult::error(std::string("internal: ") + error.what());
    }
    // Runs after failures as well as successes: tests compare the journal right after a call, and
    // those that expect it to be empty must not miss an event that was still waiting.
    deliverEvents();
    // A kept answer comes as the bytes of its response alone: its text is read back from them.
    if (result.text.empty() && !result.afterId.isEmpty()) {
      // The id 0 is arbitrary. It only completes the response so that it parses, and nothing but
      // the first text content is read from it.
      const json response = json::parse(JsonRpc::responseAroundId(0, result.afterId).toStdString());
      result.text = response["result"]["content"][0]["text"].get<std::string>();
    }
    return result;
  }
  // The reason a refused call answers; empty for an answer that is not a refusal.
  std::string refusal(Body body, const json& arguments) {
    // EXPECT rather than ASSERT is used here and in answer(), since ASSERT returns without a value
    // and so works only in functions returning void. A call that unexpectedly succeeds is
    // reported, and its empty reason then fails the caller's comparison too.
    const McpToolResult result = call(body, arguments);
    EXPECT_EQ(result.text, McpToolResult::kFailedText) << "not refused";
    return result.reason;
  }
  // The JSON of a successful answer.
  json answer(Body body, const json& arguments) {
    const McpToolResult result = call(body, arguments);
    EXPECT_FALSE(result.isError) << result.text;
    // A failed call gives a null JSON value instead of being parsed, because an error text such as
    // "Task not found" is not JSON and would end the test with a parse exception that hides the
    // real message.
    return result.isError ? json() : json::parse(result.text);
  }
  // Goes through the tool, unlike create() of the base fixture, which tests use to store a task
  // the tool would not make, such as one without a project.
  json createTask(const json& arguments) { return answer(&PathwiseMcpTaskTools::createTask, arguments); }
  json task(std::int64_t id) { return answer(&PathwiseMcpTaskTools::getTask, {{"id", id}}); }
  // "started_at|completed_at|notification_at|status_id" of a stored task, as local text.
  std::string stored(std::int64_t id) {
    // Reads through the repository, not through get_task, so a mistake in how the tool writes its
    // JSON cannot hide one in what was stored. Seconds are cut off: a start at 23:59:59 shows as
    // 23:59.
    const auto row = await(repo().getSingleTodo(id));
    if (!row) return "none";
    // Taking an optional lets one lambda serve the three times. Start and end are plain QDateTime
    // values that convert to a filled optional, so of the times only the reminder can come out as
    // "NULL".
    const auto text = [](const std::optional<QDateTime>& t) {
      return t ? t->toString("yyyy-MM-dd HH:mm").toStdString() : std::string("NULL");
    };
    return text(row->startedAt) + "|" + text(row->completedAt) + "|" + text(row->notificationAt) + "|" +
           (row->statusId ? std::to_string(*row->statusId) : "NULL");
  }
  std::int64_t taskCount() { return raw().integer("SELECT count(*) FROM todos"); }

  // Must stay above tools: members are initialised in the order of their declaration, and tools is
  // built from this repository. Destruction runs the other way, so tools goes first.
  ProjectRepositoryImpl projectRepository{db()};
  PathwiseMcpTaskTools tools{repo(), projectRepository};
};

// Whole dumps are compared, which pins the order of the keys as well as their values. Each new
// project brings its own three default statuses, hence ids 4 to 6 for project 2, and listing the
// statuses of an unknown project answers an empty array, not a refusal.
TEST_F(PathwiseMcpTaskToolsTest, ProjectsAndStatusesAreListedAndCreated) {
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::listProjects, json::object()).dump(), R"([{"id":1,"name":"Inbox"}])");
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::createProject, {{"name", "Haus & Garten ✓"}}).dump(),
            R"({"id":2,"name":"Haus & Garten ✓"})");
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::listStatuses, {{"project_id", 2}}).dump(),
            R"([{"id":4,"name":"Pending"},{"id":5,"name":"In Progress"},{"id":6,"name":"Completed"}])");
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::listStatuses, {{"project_id", 99}}).dump(), "[]");

  EXPECT_EQ(call(&PathwiseMcpTaskTools::createStatus, {{"project_id", 1}, {"name", "Review"}}).text, R"("created")");
  EXPECT_EQ(call(&PathwiseMcpTaskTools::createStatus, {{"project_id", 2}, {"name", "Elsewhere"}, {"color", 255}}).text,
            R"("created")");
  // Ids up to 6 are the default statuses of the two projects, so the query leaves just the two
  // created here. The one sent without a color is stored with 4287137928, which is 0xFF888888, an
  // opaque grey; 255 is stored as it was sent.
  EXPECT_EQ(rows("SELECT name || ':' || color || ':' || project_id FROM todo_status WHERE id > 6"),
            (std::vector<std::string>{"Review:4287137928:1", "Elsewhere:255:2"}));
  EXPECT_EQ(raw().integer("SELECT count(*) FROM projects"), 2);
}

TEST_F(PathwiseMcpTaskToolsTest, ListingAnEmptyDatabaseAnswersAnEmptyArray) {
  // The statuses go first because their rows refer to projects through project_id. SetUp has
  // already made "Inbox", so the empty database has to be produced here.
  raw().exec("DELETE FROM todo_status; DELETE FROM projects");
  EXPECT_EQ(call(&PathwiseMcpTaskTools::listProjects, json::object()).text, "[]");
}

TEST_F(PathwiseMcpTaskToolsTest, ATaskWithOnlyTitleStartsNowForAnHourInTheFirstStatus) {
  // The lower bound is cut to the whole second, so a start stored without its milliseconds still
  // passes: with the clock at 09:00:00.700, a stored 09:00:00 is not before 09:00:00.
  const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
  const json created = createTask({{"project_id", 1}, {"title", "Buy milk"}});
  const QDateTime after = QDateTime::currentDateTime();

  // The row is fetched for its real times, since "now" is not known in advance; the expected JSON
  // further down is put together from them.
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
  // Only the last entry is compared, so whatever the journal holds from before the announcement of
  // the new task does not matter here.
  EXPECT_EQ(journal.back(), "event add 1");
}

TEST_F(PathwiseMcpTaskToolsTest, CreatedTasksFollowTheDraftRules) {
  // Shared by the cases so that each one states only what differs. The start is a fixed date,
  // which makes the expected end and reminder fixed as well.
  const json start = {{"started_at", "2025-05-03T09:00:00"}};
  struct Case {
    const char* name;
    json fields;
    std::string stored;  // start|end|reminder|status
  };
  // The expected values show which input wins. An end at 08:00 before a start at 09:00 becomes
  // 08:00 on 4 May. The longest lead, 366 * 24 * 60 = 527040 minutes, counts back from 3 May 2025
  // to 2 May 2024, since no 29 February lies between. In the last case remind_at and
  // remind_minutes_before are both given: 12:00 is pulled back to the start at 09:00, and the
  // 08:30 that the minutes would give is not used.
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
      {"status id wins over a name",
       {{"status_id", 3}, {"status", "In Progress"}},
       "2025-05-03 09:00|2025-05-03 10:00|NULL|3"},
      {"reminder minutes", {{"remind_minutes_before", 15}}, "2025-05-03 09:00|2025-05-03 10:00|2025-05-03 08:45|1"},
      {"zero minutes remind at the start",
       {{"remind_minutes_before", 0}},
       "2025-05-03 09:00|2025-05-03 10:00|2025-05-03 09:00|1"},
      {"the longest lead is a leap year",
       {{"remind_minutes_before", 366 * 24 * 60}},
       "2025-05-03 09:00|2025-05-03 10:00|2024-05-02 09:00|1"},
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
    // Applied last, because update() overwrites keys that are already there; a case that states
    // its own started_at would win over the shared one.
    arguments.update(c.fields);
    const json created = createTask(arguments);
    // Stops the test at a failed creation: createTask() then returns null, and looking up "id" in
    // a constant null value is not allowed by the JSON library.
    ASSERT_TRUE(created.is_object());
    EXPECT_EQ(stored(created["id"].get<std::int64_t>()), c.stored);
  }
}

// The inputs carry a zone and the answers do not. On 3 May Berlin is two hours ahead of UTC, so
// 07:00Z is answered as 09:00, while 10:30+02:00 already is local time and stays 10:30.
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
  // Creating answers from one path and get_task from another; comparing the two whole objects
  // shows that the agent sees the same task either way.
  EXPECT_EQ(task(1), created);

  // A task stored without project or status, as older data may hold it.
  create({.title = "Loose", .startedAt = local(5, 3, 9), .completedAt = local(5, 3, 10)});
  // The missing project and status are answered as null under their usual keys. Project 0 or an
  // absent key would mean something else to the agent.
  EXPECT_EQ(task(2)["project_id"], nullptr);
  EXPECT_EQ(task(2)["status_id"], nullptr);
}

TEST_F(PathwiseMcpTaskToolsTest, ANewTaskIsRelatedToTheListedTasks) {
  createTask({{"project_id", 1}, {"title", "Pack"}});
  createTask({{"project_id", 1}, {"title", "Load"}});
  createTask({{"project_id", 1}, {"title", "Drive"}, {"related_task_ids", {1, 2}}});
  // After a creation the new task's id stands before the ">" and the listed one after it. An
  // update gives the opposite order, as the relation test for updates further down shows.
  EXPECT_EQ(relations(), (std::vector<std::string>{"3>1", "3>2"}));
}

TEST_F(PathwiseMcpTaskToolsTest, RepeatedRelatedIdsCountOnceAndAPhantomIdIsRefusedWithItsReason) {
  createTask({{"project_id", 1}, {"title", "Pack"}});
  createTask({{"project_id", 1}, {"title", "Load"}});
  // The ids repeat and are out of order on purpose: {2, 1, 2, 1} leaves two relations, in the
  // order in which the ids first appear.
  createTask({{"project_id", 1}, {"title", "Drive"}, {"related_task_ids", {2, 1, 2, 1}}});
  EXPECT_EQ(relations(), (std::vector<std::string>{"3>2", "3>1"}));

  const auto goalsBefore = memberships();
  const McpToolResult phantom = McpToolResult::failed("Related task 42 does not exist");
  // Task 1 exists and 42 does not, so one bad id refuses the whole call. The count of 3 afterwards
  // shows that "Ghost" was not stored without its relations, and the title "Drive" shows that the
  // update did not keep its other field.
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
    // Updating is a second way for a text into the database. The added "!" makes the title differ
    // from the stored one, so an update that wrote nothing would be noticed.
    EXPECT_EQ(answer(&PathwiseMcpTaskTools::updateTask, {{"id", id}, {"title", text + "!"}})["title"], text + "!");
  }
}

// One call that must be refused, with the exact reason the agent is to read.
struct Refused {
  Body body;
  json arguments;
  std::string reason;
};

TEST_F(PathwiseMcpTaskToolsTest, BadInputIsRefusedWithItsReasonAndChangesNothing) {
  await(projectRepository.createProject("Elsewhere"));  // statuses 4, 5 and 6
  // Has to stand above the constants that follow: from there on, createTask and task name local
  // values in this test and hide the helpers of the fixture. This is task 1, with a reminder that
  // an unwanted change could move; "Loose" becomes task 2 and has no project.
  createTask({{"project_id", 1}, {"title", "Kept"}, {"started_at", "2025-05-03T09:00"}, {"remind_minutes_before", 5}});
  create({.title = "Loose", .startedAt = local(5, 3, 9), .completedAt = local(5, 3, 10)});
  const Body createTask = &PathwiseMcpTaskTools::createTask;
  const Body updateTask = &PathwiseMcpTaskTools::updateTask;
  const json task = {{"project_id", 1}, {"title", "a"}};
  // The first argument is taken by value, so each case changes its own copy of the base arguments.
  // A key that is already there is replaced: project_id 0 takes the place of project_id 1.
  const auto with = [](json arguments, const json& more) {
    arguments.update(more);
    return arguments;
  };
  const std::string leadRange = "remind_minutes_before must be between 0 and 527040 (366 days)";
  // Limits are tried just past their edge: 527041 minutes where 527040 is the longest lead, a
  // title of 256 characters for 255, a search of 257 for 256, a color of 33 bits for 32. Status 4
  // exists but belongs to project 2, which gives another reason than the unknown 77. In a batch, a
  // foreign status is refused without the "tasks[1]: " prefix that a bad field of an item gets.
  const std::vector<Refused> cases = {
      {createTask, with(task, {{"project_id", 987654321}}), "Project 987654321 does not exist"},
      {createTask, with(task, {{"project_id", 0}}), "Project 0 does not exist"},
      {createTask, with(task, {{"project_id", -1}}), "Project -1 does not exist"},
      {createTask, with(task, {{"status_id", 77}}), "Status 77 does not exist"},
      {createTask, with(task, {{"status_id", 4}}), "Status 4 belongs to another project"},
      {createTask, with(task, {{"related_task_ids", {1, 42}}}), "Related task 42 does not exist"},
      {createTask, with(task, {{"started_at", "tomorrow"}}), "started_at: Not an ISO 8601 date or date-time: tomorrow"},
      {createTask, with(task, {{"completed_at", "2025-02-30T10:00"}}),
       "completed_at: Not an ISO 8601 date or date-time: 2025-02-30T10:00"},
      // A clock time needs its date.
      {createTask, with(task, {{"remind_at", "08:00"}}), "remind_at: Not an ISO 8601 date or date-time: 08:00"},
      {createTask, with(task, {{"duration_minutes", 9'000'000'000'000'000'000.0}}),
       "duration_minutes must be at most 2147483647 (about 4,083 years)"},
      {createTask, with(task, {{"remind_minutes_before", 1e12}}), leadRange},
      {createTask, with(task, {{"remind_minutes_before", -5}}), leadRange},
      {createTask, with(task, {{"remind_minutes_before", 366 * 24 * 60 + 1}}), leadRange},
      {createTask, with(task, {{"title", ""}}), "title: Must at least be 1 characters long."},
      {createTask, with(task, {{"title", std::string(256, 'x')}}), "title: Must at most be 255 characters long."},
      // The refused row's texts are not repeated, only what is wrong with them.
      {createTask, with(task, {{"title", ""}, {"description", std::string(70'000, 'd')}}),
       "title: Must at least be 1 characters long.; description: Must at most be 65536 characters long."},
      {updateTask, {{"id", 1}, {"status_id", 5}}, "Status 5 belongs to another project"},
      {updateTask, {{"id", 1}, {"status_id", 77}}, "Status 77 does not exist"},
      {updateTask, {{"id", 1}, {"related_task_ids", {1}}}, "A task cannot be related to itself"},
      {updateTask, {{"id", 1}, {"remind_minutes_before", -1}}, leadRange},
      {updateTask,
       {{"id", 1}, {"title", "x"}, {"remind_at", "9am"}},
       "remind_at: Not an ISO 8601 date or date-time: 9am"},
      {updateTask, {{"id", 1}, {"title", ""}}, "title: Must at least be 1 characters long."},
      {updateTask, {{"id", 2}, {"status", "Pending"}}, "The task belongs to no project, so it has no status by name"},
      {&PathwiseMcpTaskTools::createTasks,
       {{"project_id", 987654321}, {"tasks", {{{"title", "a"}}}}},
       "Project 987654321 does not exist"},
      {&PathwiseMcpTaskTools::createTasks,
       {{"project_id", 1}, {"tasks", {{{"title", "a"}}, {{"title", "b"}, {"status_id", 6}}}}},
       "Status 6 belongs to another project"},
      {&PathwiseMcpTaskTools::deleteTasks, {{"ids", {1, 99}}}, "Task 99 does not exist"},
      {&PathwiseMcpTaskTools::createStatus, {{"project_id", 99}, {"name", "Lost"}}, "Project 99 does not exist"},
      // Stored as 32-bit ARGB: anything wider would come back as another colour.
      {&PathwiseMcpTaskTools::createStatus,
       {{"project_id", 1}, {"name", "Wide"}, {"color", 0x1FFFFFFFFLL}},
       "color must be a 32-bit 0xAARRGGBB value"},
      {&PathwiseMcpTaskTools::createStatus,
       {{"project_id", 1}, {"name", "Negative"}, {"color", -1}},
       "color must be a 32-bit 0xAARRGGBB value"},
      {&PathwiseMcpTaskTools::createStatus,
       {{"project_id", 1}, {"name", ""}},
       "name: Must at least be 1 characters long."},
      {&PathwiseMcpTaskTools::createProject, {{"name", ""}}, "name: Must at least be 1 characters long."},
      {&PathwiseMcpTaskTools::listTasks,
       {{"project_id", 1}, {"search", std::string(257, 's')}},
       "The search text is longer than 256 characters"},
  };
  // Takes a picture of tasks, statuses, relations and the number of projects, which together cover
  // what the refused calls could have changed. IFNULL is needed because joining text with NULL in
  // SQL gives NULL, so "Loose", which has no project, would lose its whole row.
  const auto everything = [this] {
    std::vector<std::string> state = rows(
        "SELECT id || ' ' || title || ' ' || IFNULL(status_id, '-') || ' ' || "
        "IFNULL(project_id, '-') || ' ' || IFNULL(notification_at, '-') FROM todos");
    for (const std::string& row : rows("SELECT id || ' ' || name || ' ' || project_id FROM todo_status")) {
      state.push_back("status " + row);
    }
    for (const std::string& row : relations()) state.push_back("relation " + row);
    state.push_back("projects " + std::to_string(raw().integer("SELECT count(*) FROM projects")));
    return state;
  };
  const std::vector<std::string> before = everything();
  // The two tasks created above have left entries. Starting from an empty journal lets the check
  // at the end show that refused calls neither log nor announce anything.
  journal.clear();
  for (const Refused& c : cases) {
    // The trace is cut to 120 characters because one case carries a description of 70,000.
    SCOPED_TRACE(c.arguments.dump().substr(0, 120));
    EXPECT_EQ(refusal(c.body, c.arguments), c.reason);
  }
  // Compared once after the loop: a case that did change something fails here, though without its
  // own arguments in the message.
  EXPECT_EQ(everything(), before);
  EXPECT_TRUE(journal.empty());
}

// Each case over create_task, an item of create_tasks and update_task of a task on 3 May 2025 09:00-10:00:
// "start|end" as stored, or the reason of the refusal. The tests run in Europe/Berlin (+01:00 in winter).
TEST_F(PathwiseMcpTaskToolsTest, TimesATaskCannotHaveAreRefusedWithTheirReason) {
  // Computed by Qt instead of written out, since the end lies some 4,083 years ahead, around the
  // year 6108, and addDuration counts elapsed time, leaving the offset of the local clock at that
  // date to Qt.
  const std::string longest = QDateTime(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime)
                                  .addDuration(std::chrono::minutes(2'147'483'647))
                                  .toString("yyyy-MM-dd HH:mm")
                                  .toStdString();
  const std::string tooLong = "duration_minutes must be at most 2147483647 (about 4,083 years)";
  const std::string pastYear9999 = "The planned end lies past the year 9999";
  // "created" serves create_task and the batch item, "updated" the change of an existing task.
  // They differ where only a start is given: a new task ends an hour after it, while an update
  // keeps the old end of 10:00. The reason names the field that pushed the end too far: 600,000
  // minutes are about 416 days, so from 1 January 9999 they reach the year 10000 and
  // duration_minutes is named.
  const struct {
    json fields;
    std::string created;
    std::string updated;
  } cases[] = {
      {{{"started_at", "9999-12-31T22:00"}, {"duration_minutes", 60}},
       "9999-12-31 22:00|9999-12-31 23:00",
       "9999-12-31 22:00|9999-12-31 23:00"},
      {{{"started_at", "0001-01-01T00:00"}}, "0001-01-01 00:00|0001-01-01 01:00", "0001-01-01 00:00|2025-05-03 10:00"},
      {{{"started_at", "2025-05-03T09:00"}, {"duration_minutes", 2'147'483'647}},
       "2025-05-03 09:00|" + longest,
       "2025-05-03 09:00|" + longest},
      // Zero or less counts as no duration, however far below zero: the end is an hour after the start.
      {{{"started_at", "2025-05-03T09:00"}, {"duration_minutes", -20}},
       "2025-05-03 09:00|2025-05-03 10:00",
       "2025-05-03 09:00|2025-05-03 10:00"},
      {{{"started_at", "2025-05-04T09:00"}, {"duration_minutes", -9'000'000'000'000'000'000.0}},
       "2025-05-04 09:00|2025-05-04 10:00",
       "2025-05-04 09:00|2025-05-04 10:00"},
      {{{"started_at", "2025-05-03T09:00"}, {"duration_minutes", std::int64_t{1} << 31}}, tooLong, tooLong},
      {{{"duration_minutes", 18'446'744'073'709'551'615ULL}}, tooLong, tooLong},  // -1 if read as 64-bit signed
      {{{"duration_minutes", 1e300}}, tooLong, tooLong},
      // The hour after the last start of the calendar lies in year 10000; an update keeps its end.
      {{{"started_at", "9999-12-31T23:59:59"}},
       pastYear9999 + " (from started_at)",
       "9999-12-31 23:59|2025-05-03 10:00"},
      {{{"started_at", "9999-12-31T23:59:59"}, {"duration_minutes", 0}},
       pastYear9999 + " (from started_at)",
       pastYear9999 + " (from started_at)"},
      {{{"started_at", "9999-01-01T00:00"}, {"duration_minutes", 600'000}},
       pastYear9999 + " (from duration_minutes)",
       pastYear9999 + " (from duration_minutes)"},
      {{{"duration_minutes", 2'000'000'000}, {"started_at", "7000-01-01T00:00"}},
       pastYear9999 + " (from duration_minutes)",
       pastYear9999 + " (from duration_minutes)"},
      // An end at or before the start moves a day later.
      {{{"started_at", "9999-12-31T23:00"}, {"completed_at", "9999-12-31T22:00"}},
       pastYear9999 + " (from completed_at)",
       pastYear9999 + " (from completed_at)"},
      // Written in year 9999 or 1, but in another zone: the local clock shows year 10000 or 0.
      {{{"started_at", "9999-12-31T23:30Z"}},
       "started_at must lie between the years 1 and 9999",
       "started_at must lie between the years 1 and 9999"},
      {{{"started_at", "0001-01-01T00:10+14:00"}},
       "started_at must lie between the years 1 and 9999",
       "started_at must lie between the years 1 and 9999"},
      {{{"completed_at", "9999-12-31T23:30Z"}},
       "completed_at must lie between the years 1 and 9999",
       "completed_at must lie between the years 1 and 9999"},
  };
  // Cuts the text of stored() at its second "|", leaving start and end: "09:00|10:00|NULL|1"
  // becomes "09:00|10:00". For "none" both searches find nothing, and the text comes back whole.
  const auto times = [this](std::int64_t id) {
    const std::string all = stored(id);
    return all.substr(0, all.find('|', all.find('|') + 1));
  };
  // Runs one call and reduces it to a single text, the stored times or the reason, so that it
  // compares directly with the case. idOf picks the id out of the answer, because the tools answer
  // in different shapes.
  const auto outcome = [&](Body body, const json& arguments, const auto& idOf) {
    const std::int64_t before = taskCount();
    const McpToolResult result = call(body, arguments);
    if (result.isError) {
      // Checked for every refusal. For the batch it also shows that the good first item was not
      // left behind.
      EXPECT_EQ(taskCount(), before) << "a refused call stored a task";
      return result.reason;
    }
    return times(idOf(json::parse(result.text)));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    json single = {{"project_id", 1}, {"title", "single"}};
    single.update(c.fields);
    EXPECT_EQ(outcome(&PathwiseMcpTaskTools::createTask, single, [](const json& t) { return t["id"].get<int>(); }),
              c.created);
    json item = {{"title", "item"}};
    item.update(c.fields);
    // A good item goes first, so the one under test has index 1 and its reason must say so. The
    // braces matter: a list made up of pairs that begin with a string turns into an object, any
    // other list into an array, so the extra level makes "tasks" an array of objects.
    const json batch = {{"project_id", 1}, {"tasks", {{{"title", "first"}}, item}}};
    // Stored times contain a "|" and none of the reasons does, which is how a case tells whether
    // it expects a refusal.
    const bool refused = c.created.find('|') == std::string::npos;
    EXPECT_EQ(
        outcome(&PathwiseMcpTaskTools::createTasks, batch, [](const json& t) { return t["created"][1].get<int>(); }),
        refused ? "tasks[1]: " + c.created : c.created);
    // Every case gets a task of its own, since an update accepted in one case would change the
    // times that the next one starts from.
    const Todo updated = create({.title = "updated", .startedAt = local(5, 3, 9), .completedAt = local(5, 3, 10)});
    json update = {{"id", updated.id}};
    update.update(c.fields);
    EXPECT_EQ(outcome(&PathwiseMcpTaskTools::updateTask, update, [](const json& t) { return t["id"].get<int>(); }),
              c.updated);
    // The count of tasks cannot show a half-done update, so after a refusal the times are read
    // again and must be the ones the task was created with.
    if (c.updated.find('|') == std::string::npos) {
      EXPECT_EQ(times(updated.id), "2025-05-03 09:00|2025-05-03 10:00");
    }
  }
}

TEST_F(PathwiseMcpTaskToolsTest, ARefusalReachesTheAgentAsTwoTextContents) {
  McpProtocolServer server(McpImplementation{"vellora", "1.0.0"});
  // The tools outlive the server, which only borrows them.
  for (auto& tool : PathwiseMcpTools::build(std::shared_ptr<McpTaskToolHandlers>(&tools, [](auto*) {}))) {
    server.registerTool(tool);
  }
  // The protocol begins with initialize, so the tool call comes after it.
  await(server.handle(1, "initialize", {{"protocolVersion", "2025-11-25"}}));
  const json params = {{"name", "create_task"}, {"arguments", {{"project_id", 987654321}, {"title", "Buy milk"}}}};
  // The whole response is compared as bytes, since this is what the agent receives. The first
  // content is the same for any refusal and the second holds the reason, with isError set on the
  // result.
  EXPECT_EQ(await(server.handle(7, "tools/call", params)).toStdString(),
            R"({"jsonrpc":"2.0","id":7,"result":{"content":[{"type":"text","text":"Tool execution failed."},)"
            R"({"type":"text","text":"Project 987654321 does not exist"}],"isError":true}})");
  EXPECT_EQ(taskCount(), 0);
}

TEST_F(PathwiseMcpTaskToolsTest, AFailureOfOursIsNotAnsweredWithItsReason) {
  // A failing statement's message names the statement or the file: it stays in the log.
  raw().exec("CREATE TRIGGER broken BEFORE INSERT ON todos BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  // The arguments are good, so the tool's own checks let them pass and the failure comes from the
  // INSERT, which the trigger aborts.
  const McpToolResult result = call(&PathwiseMcpTaskTools::createTask, {{"project_id", 1}, {"title", "a"}});
  EXPECT_TRUE(result.isError);
  // The prefix is added by call() for exceptions other than McpToolRefusal, so it shows that the
  // failure was not turned into a refusal on the way. A refusal would carry the text of the
  // database to the agent as its reason.
  EXPECT_TRUE(result.text.starts_with("internal: ")) << result.text;
  EXPECT_TRUE(result.reason.empty());
}

// The tools over a disk that is full under the tasks' file (see FullDiskVfs).
class PathwiseMcpTaskToolsFullDiskTest : public PathwiseMcpTaskToolsTest {
 protected:
  void SetUp() override {
    // Fetched before the base set-up, which makes the first write by creating "Inbox". The disk
    // still has room at this point; a test fills it when it is ready.
    disk = &FullDiskVfs::installed();
    PathwiseMcpTaskToolsTest::SetUp();
  }
  // Gives the space back even when a test ends early, between fillUp() and its own freeSpace().
  void TearDown() override { disk->freeSpace(); }

  // Points at the installed file system layer, which this fixture neither creates nor deletes.
  FullDiskVfs* disk = nullptr;
};

TEST_F(PathwiseMcpTaskToolsFullDiskTest, EveryWriteOnAFullDiskIsRefusedWithItsReasonAndStoresNothing) {
  // Stored while there is still room, because the update and the deletion below need task 1 to
  // exist; otherwise they would be answered for a missing task and not for the disk.
  createTask({{"project_id", 1}, {"title", "kept"}});
  // The writes of tasks, one per tool. Deleting belongs here as well: SQLite has to write changed
  // pages for it, so it too can run out of room.
  const struct {
    const char* tool;
    Body body;
    json arguments;
  } writes[] = {
      {"create_task", &PathwiseMcpTaskTools::createTask, {{"project_id", 1}, {"title", "new"}}},
      {"create_tasks",
       &PathwiseMcpTaskTools::createTasks,
       {{"project_id", 1}, {"tasks", {{{"title", "first"}}, {{"title", "second"}}}}}},
      {"update_task", &PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"title", "changed"}}},
      {"delete_tasks", &PathwiseMcpTaskTools::deleteTasks, {{"ids", {1}}}},
  };
  const std::vector<std::string> before = rows("SELECT id || ' ' || title FROM todos ORDER BY id");
  for (const auto& write : writes) {
    // The disk is full for the length of one call. Filling it again in each round is needed
    // because the space is given back before the rows are compared.
    disk->fillUp(path());
    // Unlike the statement aborted by the trigger above, a full disk is a refusal with a reason,
    // as it is something the user can act on.
    EXPECT_EQ(refusal(write.body, write.arguments), "the disk is full") << write.tool;
    disk->freeSpace();
    EXPECT_EQ(rows("SELECT id || ' ' || title FROM todos ORDER BY id"), before) << write.tool;
  }
}

TEST_F(PathwiseMcpTaskToolsTest, CreateTasksStoresEveryItemInOrderOrNone) {
  // The second item names task 1, which is the first item of the same call: in an empty database
  // it is stored first and gets that id. An item can thus be related to one before it.
  const json created = answer(
      &PathwiseMcpTaskTools::createTasks,
      {{"project_id", 1}, {"tasks", {{{"title", "Wake up"}}, {{"title", "Stretch"}, {"related_task_ids", {1}}}}}});
  EXPECT_EQ(created.dump(), R"({"created":[1,2]})");
  EXPECT_EQ(relations(), std::vector<std::string>{"2>1"});
  journal.clear();

  // A refused item is named; the items before it are not kept either.
  const std::vector<std::pair<json, std::string>> refused = {
      {{{{"title", "Kept"}}, {{"title", ""}}, {{"title", "Never"}}},
       "tasks[1]: title: Must at least be 1 characters long."},
      {{{{"title", "Kept"}}, {{"title", "Bad"}, {"started_at", "soon"}}, {{"title", "Never"}}},
       "tasks[1]: started_at: Not an ISO 8601 date or date-time: soon"},
      {{{{"title", "Kept"}}, {{"title", "Kept too"}}, {{"title", "Late"}, {"remind_minutes_before", -5}}},
       "tasks[2]: remind_minutes_before must be between 0 and 527040 (366 days)"},
      {{{{"title", "Kept"}}, {{"title", "Ghost"}, {"related_task_ids", {3, 42}}}}, "Related task 42 does not exist"},
  };
  for (const auto& [tasks, reason] : refused) {
    SCOPED_TRACE(reason);
    // In the last case the ids are 3 and 42. With two tasks stored, 3 is the id "Kept" would get
    // in this very call, so only 42 is named. That reason has no "tasks[1]: " in front, unlike
    // those for a bad field.
    EXPECT_EQ(refusal(&PathwiseMcpTaskTools::createTasks, {{"project_id", 1}, {"tasks", tasks}}), reason);
  }
  EXPECT_EQ(rows("SELECT title FROM todos ORDER BY id"), (std::vector<std::string>{"Wake up", "Stretch"}));
  EXPECT_EQ(relations(), std::vector<std::string>{"2>1"});
  // The items before the refused one must not have been announced either, or listeners would hear
  // of tasks that do not exist.
  EXPECT_TRUE(journal.empty());
}

TEST_F(PathwiseMcpTaskToolsTest, ListTasksFiltersOneProject) {
  await(projectRepository.createProject("Elsewhere"));
  createTask({{"project_id", 1}, {"title", "Buy milk"}, {"is_urgent", true}});
  // The search word stands only in the description and in capitals, so finding this task by "milk"
  // shows that the search covers both texts and ignores case. "Completed" is status 3, which the
  // filter by status uses.
  createTask({{"project_id", 1}, {"title", "Call mum"}, {"description", "about the MILK"}, {"status", "Completed"}});
  createTask({{"project_id", 1}, {"title", "Read"}});
  createTask({{"project_id", 2}, {"title", "Milk elsewhere"}});
  const auto titles = [&](const json& arguments) {
    std::vector<std::string> out;
    for (const json& t : answer(&PathwiseMcpTaskTools::listTasks, arguments)) out.push_back(t["title"]);
    return out;
  };
  using Titles = std::vector<std::string>;
  // The parentheses around the expected list keep the macro from splitting it at its commas; lists
  // of a single title do without them.
  EXPECT_EQ(titles({{"project_id", 1}}), (Titles{"Buy milk", "Call mum", "Read"}));
  EXPECT_EQ(titles({{"project_id", 1}, {"search", "milk"}}), (Titles{"Buy milk", "Call mum"}));
  EXPECT_EQ(titles({{"project_id", 1}, {"status_id", 3}}), Titles{"Call mum"});
  EXPECT_EQ(titles({{"project_id", 1}, {"is_urgent", false}}), (Titles{"Call mum", "Read"}));
  EXPECT_EQ(titles({{"project_id", 1}, {"search", "milk"}, {"is_urgent", true}}), Titles{"Buy milk"});
  // There is no project 5. A list for it is empty and not refused, unlike a creation in an unknown
  // project.
  EXPECT_EQ(titles({{"project_id", 5}}), Titles{});
  // The list holds each task in the same form as get_task.
  EXPECT_EQ(answer(&PathwiseMcpTaskTools::listTasks, {{"project_id", 2}})[0], task(4));
}

TEST_F(PathwiseMcpTaskToolsTest, EveryFilterKeepsAnAnswerOfItsOwn) {
  await(projectRepository.createProject("Elsewhere"));
  createTask({{"project_id", 1}, {"title", "Buy milk"}, {"is_urgent", true}});
  // These titles hold "1" and "|" so that similar filters have different answers. Status 1 and the
  // search "1" would give the same key if the values were simply put next to each other, yet the
  // first must list "Buy milk" and the second the two others.
  createTask({{"project_id", 1}, {"title", "Pay 1|"}, {"status", "Completed"}});
  createTask({{"project_id", 1}, {"title", "|1 Read"}, {"status", "In Progress"}});
  createTask({{"project_id", 2}, {"title", "Milk elsewhere"}});
  using Titles = std::vector<std::string>;
  // Filters whose keys a careless join would confuse sit side by side.
  const std::vector<std::pair<json, Titles>> cases = {
      {{{"project_id", 1}}, {"Buy milk", "Pay 1|", "|1 Read"}},
      {{{"project_id", 2}}, {"Milk elsewhere"}},
      {{{"project_id", 1}, {"status_id", 1}}, {"Buy milk"}},
      {{{"project_id", 1}, {"status_id", 3}}, {"Pay 1|"}},
      {{{"project_id", 1}, {"is_urgent", true}}, {"Buy milk"}},
      {{{"project_id", 1}, {"is_urgent", false}}, {"Pay 1|", "|1 Read"}},
      {{{"project_id", 1}, {"search", "1"}}, {"Pay 1|", "|1 Read"}},
      {{{"project_id", 1}, {"search", "1|"}}, {"Pay 1|"}},
      {{{"project_id", 1}, {"search", "|1"}}, {"|1 Read"}},
      {{{"project_id", 1}, {"search", "milk"}, {"is_urgent", false}}, {}},
      {{{"project_id", 1}, {"status_id", 3}, {"search", "1"}}, {"Pay 1|"}},
  };
  // The first round reads and keeps each answer, the second is answered from what was kept.
  for (const char* round : {"read", "kept"}) {
    // The rounds are the outer loop, so every filter has been read before the first one is asked
    // again. A filter that shared its key with another would then get the other's answer.
    for (const auto& [arguments, expected] : cases) {
      Titles titles;
      for (const json& t : answer(&PathwiseMcpTaskTools::listTasks, arguments)) titles.push_back(t["title"]);
      EXPECT_EQ(titles, expected) << round << " " << arguments.dump();
    }
  }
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
  // The old title is the proof that the answer was kept: the row already holds the new one.
  EXPECT_EQ(titles(all), Titles{"Buy milk"});
  // ...and every write of the application's own to this project's tasks makes the next list read again.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"create",
       [&] {
         // Becomes task 2, which the update and the move after it refer to by number.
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
  // One list per write, each building on the one before. The first shows "Changed outside" because
  // the creation makes the list read the file again. The move leaves the titles as they were; its
  // effect shows in the list for status 3 after the loop.
  const std::vector<Titles> expected = {
      {"Changed outside", "Call mum"}, {"Changed outside", "Call dad"}, {"Changed outside", "Call dad"}, {"Call dad"}};
  for (std::size_t i = 0; i < writes.size(); ++i) {
    // Asked before each write so that an answer for this second filter is standing when the write
    // comes. Before the move it is an empty list.
    titles({{"project_id", 1}, {"status_id", 3}});  // kept too, under its own filter
    writes[i].second();
    EXPECT_EQ(titles(all), expected[i]) << writes[i].first;
  }
  // Task 2 shows up here, so the writes also dropped what was kept under this filter and not just
  // the unfiltered list; the empty answer would have stayed otherwise.
  EXPECT_EQ(titles({{"project_id", 1}, {"status_id", 3}}), Titles{"Call dad"});

  // A write to another project's tasks leaves this project's list kept; one to its own reads it again.
  raw().exec("UPDATE todos SET title = 'Changed outside' WHERE id = 2");
  await(projectRepository.createProject("Elsewhere"));
  createTask({{"project_id", 2}, {"title", "Elsewhere"}});
  // Row 2 already says "Changed outside", so the old title shows that the creation in project 2
  // left this list alone.
  EXPECT_EQ(titles(all), Titles{"Call dad"});
  // Changes the description alone, so the new title in the next list comes from reading the row
  // again. It also shows that the update did not write the title it had known before.
  answer(&PathwiseMcpTaskTools::updateTask, {{"id", 2}, {"description", "Soon"}});
  EXPECT_EQ(titles(all), Titles{"Changed outside"});
}

TEST_F(PathwiseMcpTaskToolsTest, AMissingTaskAnswersTaskNotFoundAndWritesNothing) {
  // Built with error() and not failed(): the text itself says what is wrong, in place of the
  // generic text with a separate reason.
  const McpToolResult missing = McpToolResult::error("Task not found");
  EXPECT_EQ(call(&PathwiseMcpTaskTools::getTask, {{"id", 42}}), missing);
  // Even with fields that would fail on their own, the missing task is what is answered.
  EXPECT_EQ(call(&PathwiseMcpTaskTools::updateTask, {{"id", 42}, {"title", "x"}, {"started_at", "garbage"}}), missing);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(taskCount(), 0);
}

TEST_F(PathwiseMcpTaskToolsTest, UpdateReplacesOnlyTheGivenFields) {
  // Sets up task 1 with a value in the fields that the cases leave out, so that a field lost in an
  // update shows. The reminder starts out at 08:30, 30 minutes before the start.
  createTask({{"project_id", 1},
              {"title", "Dentist"},
              {"description", "Bring the card"},
              {"priority", "medium"},
              {"status", "In Progress"},
              {"started_at", "2025-05-03T09:00"},
              {"completed_at", "2025-05-03T10:00"},
              {"remind_minutes_before", 30}});
  // A reminder keeps its distance from the start: with a lead of 30 minutes, a start moved to
  // 08:00 gives 07:30, and after the lead is set to 10, a start at 20:00 gives 19:50. Because the
  // cases build on each other, changing or moving one changes what the later ones must expect.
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
    // The update answers the task as it stands after the write, so the agent need not read it
    // again.
    EXPECT_EQ(updated, task(1));
  }
  // None of the cases above touched these texts and flags, so the description and priority
  // compared below are still those of the creation, seven updates earlier.
  const json updated =
      answer(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"title", "Dentist at 8"}, {"is_urgent", true}});
  EXPECT_EQ(updated["title"], "Dentist at 8");
  EXPECT_EQ(updated["description"], "Bring the card");
  EXPECT_EQ(updated["priority"], "medium");
  EXPECT_EQ(updated["is_urgent"], true);
  EXPECT_EQ(journal.back(), "event update 1");
}

// A user's save that lands between the agent's read of the task and its write is not undone by that write: the
// agent writes only the fields it names.
TEST_F(PathwiseMcpTaskToolsTest, AnUpdateDoesNotUndoAUsersSaveMadeAfterItReadTheTask) {
  createTask({{"project_id", 1}, {"title", "Dentist"}});
  // Taken before either write, so it still holds the title "Dentist", just as a form opened by the
  // user would.
  UpdateTodoParams users = UpdateTodoParams::fromTodo(*await(repo().getSingleTodo(1)));
  users.isUrgent = true;
  users.description = QStringLiteral("Bring the card");
  // The agent's read is under way before the user's write is submitted; its write comes after.
  QFuture<McpToolResult> agent = tools.updateTask({{"id", 1}, {"title", "Dentist at 8"}});
  // The mask limits the write to the two named fields, so the old title in the parameters does not
  // reach the row. The agent's tool is called directly above instead of through call(), which
  // would wait for its answer and leave no room for this save in between.
  QFuture<void> saved = repo().updateTodoFields(users, TodoField::isUrgent | TodoField::description);
  await(saved);
  EXPECT_FALSE(await(agent).isError);
  // Both writes must be visible together. If the agent wrote back the whole task it had read, the
  // flag and the description would be gone.
  const Todo stored = *await(repo().getSingleTodo(1));
  EXPECT_EQ(stored.title, "Dentist at 8");
  EXPECT_TRUE(stored.isUrgent);
  EXPECT_EQ(stored.description, "Bring the card");
}

TEST_F(PathwiseMcpTaskToolsTest, UpdateKeepsOrReplacesRelationsEachIdOnce) {
  for (const char* title : {"A", "B", "C"}) createTask({{"project_id", 1}, {"title", title}});
  // A and B related both ways: B is listed twice among A's related tasks.
  raw().exec("INSERT INTO todo_todo_table (parent_id, child_id) VALUES (1, 2), (2, 1)");
  // Makes sure the doubled state is there before the update; without it the next check would pass
  // without testing anything.
  ASSERT_EQ(await(repo().getRelatedByTodo(1)).size(), 2u);

  EXPECT_EQ(answer(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"title", "A2"}})["title"], "A2");
  // An update that does not name related_task_ids keeps the relation, and the two rows for the
  // same pair come down to one.
  EXPECT_EQ(relations(), std::vector<std::string>{"2>1"});

  answer(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"related_task_ids", {3, 2, 3}}});
  // Sent as {3, 2, 3}, each id counts once and in its first place. Here the updated task stands
  // after the ">", where a creation puts the new task before it.
  EXPECT_EQ(relations(), (std::vector<std::string>{"3>1", "2>1"}));
  // An empty array clears the relations, whereas leaving the key out, as in the first update,
  // keeps them.
  answer(&PathwiseMcpTaskTools::updateTask, {{"id", 1}, {"related_task_ids", json::array()}});
  EXPECT_TRUE(relations().empty());
}

TEST_F(PathwiseMcpTaskToolsTest, DeleteTasksDeletesEveryListedTaskOnceOrNone) {
  for (const char* title : {"A", "B", "C", "D"}) createTask({{"project_id", 1}, {"title", title}});
  journal.clear();
  // Task 1 exists and comes before the unknown 99, so the count of 4 shows that nothing was
  // deleted ahead of the refusal.
  EXPECT_EQ(refusal(&PathwiseMcpTaskTools::deleteTasks, {{"ids", {1, 99, 3}}}), "Task 99 does not exist");
  EXPECT_EQ(taskCount(), 4);
  EXPECT_TRUE(journal.empty());

  // The answer counts tasks, not list entries: {2, 3, 2} names two. The inner quotes belong to the
  // text, because the answer is a JSON string.
  EXPECT_EQ(call(&PathwiseMcpTaskTools::deleteTasks, {{"ids", {2, 3, 2}}}).text, R"("deleted 2")");
  EXPECT_EQ(rows("SELECT id FROM todos ORDER BY id"), (std::vector<std::string>{"1", "4"}));
  // The whole journal is compared, so the repeated id must not cancel or log a second time. The
  // events come after the entries of both tasks, not after each one.
  EXPECT_EQ(journal, (std::vector<std::string>{"cancel 2", "log todo_deleted", "cancel 3", "log todo_deleted",
                                               "event remove 2", "event remove 3"}));
}

}  // namespace
