/*
 * Runs the task repository's writes against a database and compares what they leave in three
 * places: the stored rows, the journal of reminders, log entries and events, and the event objects
 * themselves. A typical test creates its tasks, notes the journal's length as `mark`, does one
 * write and compares the rows and the lines added since. Tests of refused writes take
 * `storedState()` first and expect the same state and an unchanged journal afterwards. Expected
 * values name tasks, goals and statuses by literal id, so adding or reordering a create or an
 * `addProject` shifts the numbers further down.
 */
#include <gtest/gtest.h>

#include "TodoRepositoryFixture.h"

namespace vellora::test {
namespace {

using std::chrono::minutes;
using Lines = std::vector<std::string>;

// Tasks of project 1, whose statuses are 1, 2 and 3.
class TodoRepositoryWritesTest : public TodoRepositoryFixture {
 protected:
  // `newTask` puts its tasks in project 1, and a create naming an absent project is refused, so
  // this row must exist before the first task.
  void SetUp() override { addProject(1); }

  // Everything a failed write must leave as it was.
  Lines storedState() {
    // In SQL, joining text with NULL gives NULL, so without IFNULL a task without a reminder would
    // lose its id and title from the line too.
    Lines state = rows("SELECT id || ' ' || title || ' ' || IFNULL(notification_at, '-') FROM todos ORDER BY id");
    // The prefixes keep the tables apart in one flat list, so a failed comparison shows which of
    // them changed.
    for (const std::string& row : relations()) state.push_back("relation " + row);
    for (const std::string& row : memberships()) state.push_back("member " + row);
    // Goals are read besides their memberships because a goal left without members would not show
    // up among those. Task status and position are not part of this state; a test that needs them
    // reads them itself.
    for (const std::string& row : rows("SELECT id || ' ' || IFNULL(title, '-') FROM goals ORDER BY id")) {
      state.push_back("goal " + row);
    }
    return state;
  }

  // The journal lines added since `mark`.
  Lines since(std::size_t mark) const { return Lines(journal.begin() + static_cast<long>(mark), journal.end()); }
};

// The new task gets id 3 after the two made first. Its two relations put the three tasks into a
// single goal, hence the memberships 1:1, 1:2 and 1:3, written as goal and task.
TEST_F(TodoRepositoryWritesTest, CreateStoresRelationsThenRemindsLogsAndAnnounces) {
  create(newTask("first"));
  create(newTask("second"));
  const std::size_t mark = journal.size();

  CreateTodoParams params = newTask("Buy milk");
  // The lead is counted back from the start: 09:00 less 15 minutes gives the 08:45 expected below,
  // both in the stored task and in the schedule line.
  params.notifyBefore = minutes(15);
  // Listed out of id order, so the rows 3>2 and then 3>1 show that relations are stored in the
  // order given.
  params.relatedTodoIds = {2, 1};
  const Todo created = create(params);

  EXPECT_EQ(created.id, 3);
  EXPECT_EQ(created.notificationAt, local(5, 3, 8, 45));
  EXPECT_EQ(created.projectId, 1);
  // The task handed back by the create must equal the one read from the database, including
  // whatever the insert filled in.
  EXPECT_EQ(await(repo().getSingleTodo(3)), created);
  EXPECT_EQ(relations(), (Lines{"3>2", "3>1"}));
  EXPECT_EQ(memberships(), (Lines{"1:1", "1:2", "1:3"}));
  EXPECT_EQ(since(mark),
            (Lines{"schedule 3 Buy milk | 09:00 - 10:00 | 2025-05-03 08:45", "log todo_created", "event add 3"}));
  // The events are not cut at `mark` as the journal is, so the two tasks made first count here
  // too.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events.back(), TodoRepositoryEvent(TodoRepositoryAddEvent{created}));
  // Without a reminder time nothing is scheduled.
  EXPECT_EQ(journal.front(), "log todo_created");
}

// One way to spoil an otherwise valid task. `message` need only be a part of the error, since a
// constraint failure reported by SQLite also names the columns.
struct BadCreate {
  const char* name;
  std::function<void(CreateTodoParams&)> change;
  const char* message;
};

TEST_F(TodoRepositoryWritesTest, FailedCreateRollsEverythingBackAndAnnouncesNothing) {
  create(newTask("first"));
  create(newTask("second"));
  const BadCreate cases[] = {
      {"empty title", [](CreateTodoParams& p) { p.title.clear(); }, "Must at least be 1 characters long."},
      {"title too long", [](CreateTodoParams& p) { p.title = QString(256, u'x'); },
       "Must at most be 255 characters long."},
      // The first relation and the goal it makes are written before the second one breaks the key.
      {"same related id twice",
       [](CreateTodoParams& p) {
         p.relatedTodoIds = {1, 1};
       },
       "UNIQUE constraint failed"},
      {"invalid start", [](CreateTodoParams& p) { p.startedAt = QDateTime(); }, "startedAt"},
      {"description too long",
       [](CreateTodoParams& p) { p.description = QString(kMaxTodoDescriptionLength + 1, u'x'); },
       "description: Must at most be 65536 characters long."},
      // Refused before the task row: a relation to nothing would make a goal with a phantom member.
      {"related id without a task",
       [](CreateTodoParams& p) {
         p.relatedTodoIds = {1, 9};
       },
       "Related task 9 does not exist"},
  };
  const Lines before = storedState();
  const std::size_t mark = journal.size();
  for (const BadCreate& c : cases) {
    // Built afresh for each case, so one case's fault does not carry over into the next.
    CreateTodoParams params = newTask("third");
    // With a lead set, a create that scheduled its reminder before failing would leave a line in
    // the journal.
    params.notifyBefore = minutes(5);
    c.change(params);
    EXPECT_NE(writeFailure(repo().createTodo(params)).find(c.message), std::string::npos) << c.name;
    // Compared after each case, so leftovers are blamed on the case that made them.
    EXPECT_EQ(storedState(), before) << c.name;
  }
  EXPECT_EQ(since(mark), Lines{});
  // The ids the rolled-back inserts took are given out again.
  EXPECT_EQ(create(newTask("third")).id, 3);
}

// A create stores its relations as new task > related task, an update as related task > updated
// task. Updating task 3 with {1} therefore removes 3>1, 3>2 and 4>3 and leaves the single row 1>3.
TEST_F(TodoRepositoryWritesTest, UpdateReplacesRelationsInTheOtherDirectionAndKeepsGoals) {
  create(newTask("one"));
  create(newTask("two"));
  CreateTodoParams third = newTask("three");
  third.relatedTodoIds = {1, 2};
  const Todo stored = create(third);
  CreateTodoParams fourth = newTask("four");
  // Gives task 3 a relation that was made from the other side, 4>3, which the update of task 3
  // must remove as well.
  fourth.relatedTodoIds = {3};
  create(fourth);
  ASSERT_EQ(relations(), (Lines{"3>1", "3>2", "4>3"}));
  ASSERT_EQ(memberships(), (Lines{"1:1", "1:2", "1:3", "1:4"}));
  const std::size_t mark = journal.size();

  // Start and lead change together: the reminder is worked out from the new start, 08:00 less 30
  // minutes, so 07:30. The second argument is the new list of related tasks and takes the place of
  // the old one.
  UpdateTodoParams params = UpdateTodoParams::fromTodo(stored).copyWith(
      {.title = QStringLiteral("three, renamed"), .startedAt = local(5, 3, 8), .notifyBefore = minutes(30)}, {1});
  write(repo().updateTodoById(params));

  const Todo updated = *await(repo().getSingleTodo(3));
  EXPECT_EQ(updated.title, "three, renamed");
  EXPECT_EQ(updated.notificationAt, local(5, 3, 7, 30));
  EXPECT_EQ(updated.projectId, 1);
  EXPECT_EQ(updated.createdAt, stored.createdAt);
  EXPECT_EQ(relations(), Lines{"1>3"}) << "rows in both directions are replaced";
  EXPECT_EQ(memberships(), (Lines{"1:1", "1:2", "1:3", "1:4"})) << "removing relations changes no goal";
  EXPECT_EQ(since(mark), (Lines{"schedule 3 three, renamed | 08:00 - 10:00 | 2025-05-03 07:30", "log todo_updated",
                                "event update 3"}));
  EXPECT_EQ(events.back(), TodoRepositoryEvent(TodoRepositoryUpdateEvent{updated}));
}

// An empty optional in an update means that nothing is to be stored there, not that the old value
// stays: lead, status and description all read back as empty.
TEST_F(TodoRepositoryWritesTest, UpdateWithoutLeadClearsAndCancelsTheReminder) {
  CreateTodoParams params = newTask("call");
  params.notifyBefore = minutes(10);
  params.statusId = 2;
  params.description = QStringLiteral("about it");
  const Todo stored = create(params);
  const std::size_t mark = journal.size();

  UpdateTodoParams update = UpdateTodoParams::fromTodo(stored);
  update.notifyBefore.reset();
  update.statusId.reset();
  update.description.reset();
  write(repo().updateTodoById(update));

  const Todo updated = *await(repo().getSingleTodo(stored.id));
  EXPECT_EQ(updated.notificationAt, std::nullopt);
  EXPECT_EQ(updated.statusId, std::nullopt);
  EXPECT_EQ(updated.description, std::nullopt);
  // With no time left to remind at, the update cancels where it would otherwise schedule.
  EXPECT_EQ(since(mark), (Lines{"cancel 1", "log todo_updated", "event update 1"}));
}

TEST_F(TodoRepositoryWritesTest, FailedUpdateWritesNothing) {
  create(newTask("one"));
  CreateTodoParams second = newTask("two");
  second.relatedTodoIds = {1};
  const Todo stored = create(second);
  const Lines before = storedState();
  const std::size_t mark = journal.size();

  // Task 5 does not exist either, yet the error is about the update itself: a missing task is
  // noticed before its related ids are looked at.
  UpdateTodoParams missing = UpdateTodoParams::fromTodo(stored).copyWith({}, {1, 5});
  missing.id = 42;
  EXPECT_EQ(writeFailure(repo().updateTodoById(missing)), "Failed to update todo");

  // A title that is given but empty is refused; it does not count as leaving the title alone.
  UpdateTodoParams untitled = UpdateTodoParams::fromTodo(stored).copyWith({.title = QString()}, {});
  EXPECT_NE(writeFailure(repo().updateTodoById(untitled)).find("Must at least be 1"), std::string::npos);

  // The repeated id is caught by the database's key and not by a check beforehand, so the new
  // title and the first relation have to be rolled back with it.
  UpdateTodoParams twice = UpdateTodoParams::fromTodo(stored).copyWith({.title = QStringLiteral("x")}, {1, 1});
  EXPECT_NE(writeFailure(repo().updateTodoById(twice)).find("UNIQUE constraint failed"), std::string::npos);

  // Unlike a repeated id, an id without a task is reported by the repository's own message, so the
  // whole text can be compared.
  UpdateTodoParams phantom = UpdateTodoParams::fromTodo(stored).copyWith({.title = QStringLiteral("x")}, {1, 77});
  EXPECT_EQ(writeFailure(repo().updateTodoById(phantom)), "Related task 77 does not exist");

  EXPECT_EQ(storedState(), before);
  EXPECT_EQ(since(mark), Lines{});
}

TEST_F(TodoRepositoryWritesTest, DeleteRemovesRelationsAndShrinksGoals) {
  create(newTask("one"));
  create(newTask("two"));
  CreateTodoParams third = newTask("three");
  third.relatedTodoIds = {1, 2};
  create(third);
  // Read before the delete, because the remove event carries the task as it last was.
  const Todo first = *await(repo().getSingleTodo(1));
  const std::size_t mark = journal.size();

  write(repo().deleteTodoById(1));
  EXPECT_EQ(await(repo().getSingleTodo(1)), std::nullopt);
  EXPECT_EQ(relations(), Lines{"3>2"});
  EXPECT_EQ(memberships(), (Lines{"1:2", "1:3"}));
  // The cancel is sent even though task 1 never had a reminder.
  EXPECT_EQ(since(mark), (Lines{"cancel 1", "log todo_deleted", "event remove 1"}));
  EXPECT_EQ(events.back(), TodoRepositoryEvent(TodoRepositoryRemoveEvent{first}));

  // The goal holds tasks 2 and 3 by now; taking out 2 would leave 3 alone, so the goal goes too,
  // together with its last membership.
  write(repo().deleteTodoById(2));
  EXPECT_EQ(memberships(), Lines{}) << "a goal left with one member is dissolved";
  EXPECT_EQ(rows("SELECT COUNT(*) FROM goals"), Lines{"0"});

  const std::size_t beforeMissing = journal.size();
  EXPECT_EQ(writeFailure(repo().deleteTodoById(42)), "Failed to delete todo");
  EXPECT_EQ(since(beforeMissing), Lines{});
}

// The lead is kept rather than the reminder's clock time: 30 minutes before 10:00 becomes 30
// minutes before 14:00 on the next day, so 13:30.
TEST_F(TodoRepositoryWritesTest, RescheduleKeepsTheLeadAndStampsTheUpdate) {
  CreateTodoParams params = newTask("meeting");
  params.startedAt = local(5, 3, 10);
  params.completedAt = local(5, 3, 11);
  params.notifyBefore = minutes(30);
  params.statusId = 2;
  const Todo stored = create(params);
  create(newTask("without reminder"));
  const std::size_t mark = journal.size();

  // A second of slack on either side lets a stamp kept in whole seconds pass: 12:00:00.7 stored as
  // 12:00:00 would otherwise lie before the call.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  const Todo moved = write(repo().rescheduleTodo(1, local(5, 4, 14), local(5, 4, 15, 30)));
  EXPECT_EQ(moved.startedAt, local(5, 4, 14));
  EXPECT_EQ(moved.completedAt, local(5, 4, 15, 30));
  EXPECT_EQ(moved.notificationAt, local(5, 4, 13, 30));
  ASSERT_TRUE(moved.updatedAt);
  EXPECT_GE(*moved.updatedAt, before);
  EXPECT_LE(*moved.updatedAt, QDateTime::currentDateTime().addSecs(1));
  EXPECT_EQ(moved.title, stored.title);
  EXPECT_EQ(moved.statusId, stored.statusId);
  EXPECT_EQ(await(repo().getSingleTodo(1)), moved);

  // A task without a reminder does not gain one by moving, and its journal lines hold neither a
  // schedule nor a cancel.
  const Todo plain = write(repo().rescheduleTodo(2, local(5, 5, 9), local(5, 5, 10)));
  EXPECT_EQ(plain.notificationAt, std::nullopt);
  EXPECT_EQ(since(mark), (Lines{"schedule 1 meeting | 14:00 - 15:30 | 2025-05-04 13:30", "log todo_rescheduled",
                                "event update 1", "log todo_rescheduled", "event update 2"}));

  const Lines state = storedState();
  EXPECT_EQ(writeFailure(repo().rescheduleTodo(42, local(5, 5, 9), local(5, 5, 10))), "Todo 42 not found");
  EXPECT_EQ(storedState(), state);
  // The five lines are those of the two successful moves, so the refused one added nothing.
  EXPECT_EQ(journal.size(), mark + 5);
}

TEST_F(TodoRepositoryWritesTest, MoveSetsStatusAndPositionsAndAnnouncesEachTask) {
  for (const char* title : {"one", "two", "three"}) create(newTask(title));
  const std::size_t mark = journal.size();

  // The place in the list becomes the position: task 3 gets 0 and task 1 gets 1. The unknown id 99
  // is passed over without failing the move, and task 2, which is not listed, keeps its empty
  // status and position 0.
  write(repo().moveTodos(2, {3, 1, 99}));
  EXPECT_EQ(rows("SELECT id || ' ' || IFNULL(status_id, '-') || ' ' || position FROM todos ORDER BY id"),
            (Lines{"1 2 1", "2 - 0", "3 2 0"}));
  EXPECT_EQ(since(mark), (Lines{"event update 1", "event update 3"})) << "no reminder, no analytics";
  // Events come in id order and not in list order, so the last one is about task 3 although it was
  // listed first.
  EXPECT_EQ(events.back().todo(), *await(repo().getSingleTodo(3)));

  // No status is a valid target as well: it takes the task out of its column.
  write(repo().moveTodos(std::nullopt, {1}));
  EXPECT_EQ(await(repo().getSingleTodo(1))->statusId, std::nullopt);

  const std::size_t beforeEmpty = journal.size();
  // An empty list succeeds and announces nothing.
  write(repo().moveTodos(2, {}));
  EXPECT_EQ(since(beforeEmpty), Lines{});
}

TEST_F(TodoRepositoryWritesTest, EventsFollowTheOrderOfTheWrites) {
  // Submitted without waiting in between, as a screen and the MCP server may do.
  QFuture<Todo> first = repo().createTodo(newTask("one"));
  QFuture<Todo> second = repo().createTodo(newTask("two"));
  // Task 1 exists only once the first create has run, so this succeeds only if writes run in the
  // order they were submitted.
  QFuture<Todo> moved = repo().rescheduleTodo(1, local(5, 6, 9), local(5, 6, 10));
  write(moved);
  await(first);
  await(second);
  // Events are queued, so a finished future does not mean that its event has arrived; the journal
  // is complete only after this.
  deliverEvents();
  EXPECT_EQ(journal, (Lines{"log todo_created", "event add 1", "log todo_created", "event add 2",
                            "log todo_rescheduled", "event update 1"}));
}

// Projects 1 and 4 bring three statuses each, ids 1 to 6, so the added one is 7.
TEST_F(TodoRepositoryWritesTest, StatusWritesChangeOnlyNameAndColour) {
  addProject(4);
  await(repo().addTodoStatus(0xFF112233, QStringLiteral("Blocked"), 4));
  await(repo().updateTodoStatus(0xFF445566, 1, QStringLiteral("Waiting")));
  // Colours come back as decimal numbers: 0xFF445566 is 4282668390 and 0xFF112233 is 4279312947.
  // Both exceed 2147483647, so they would not fit a signed 32-bit value.
  EXPECT_EQ(rows("SELECT id || ' ' || name || ' ' || color || ' ' || project_id FROM todo_status WHERE id IN (1, 7)"),
            (Lines{"1 Waiting 4282668390 1", "7 Blocked 4279312947 4"}));
  EXPECT_NE(failure(repo().addTodoStatus(0, QString(101, u's'), 4)).find("Must at most be 100"), std::string::npos);
  EXPECT_NE(failure(repo().updateTodoStatus(0, 1, QString())).find("Must at least be 1"), std::string::npos);
  // Queued events are let through first; otherwise the empty journal would prove nothing about
  // them.
  deliverEvents();
  EXPECT_EQ(journal, Lines{});
}

// A write that is started only when its case runs, and the exact error it must give.
struct BadReference {
  const char* name;
  std::function<QFuture<void>(TodoRepository&)> write;
  const char* message;
};

TEST_F(TodoRepositoryWritesTest, WritesRefuseReferencesToRowsThatAreNotThere) {
  addProject(2);  // statuses 4, 5 and 6
  create(newTask("one"));
  CreateTodoParams second = newTask("two");
  second.relatedTodoIds = {1};
  const Todo two = create(second);
  // Builds a create that is valid apart from `change`. The `then` drops the created task, so
  // creates fit the same QFuture<void> table as the other writes.
  const auto creating = [](std::function<void(CreateTodoParams&)> change) {
    return [change](TodoRepository& repo) {
      CreateTodoParams params = newTask("new");
      change(params);
      return repo.createTodo(params).then([](const Todo&) {});
    };
  };
  // The same for an update of task 2. It also sets a new title, so an update that was refused too
  // late would show in the stored state.
  const auto updating = [two](std::function<void(UpdateTodoParams&)> change) {
    return [two, change](TodoRepository& repo) {
      UpdateTodoParams params = UpdateTodoParams::fromTodo(two).copyWith({.title = QStringLiteral("x")}, {1});
      change(params);
      return repo.updateTodoById(params);
    };
  };
  const BadReference cases[] = {
      {"a project that does not exist", creating([](auto& p) { p.projectId = 987654321; }),
       "Project 987654321 does not exist"},
      {"project 0", creating([](auto& p) { p.projectId = 0; }), "Project 0 does not exist"},
      {"a negative project", creating([](auto& p) { p.projectId = -1; }), "Project -1 does not exist"},
      {"a status that does not exist", creating([](auto& p) { p.statusId = 99; }), "Status 99 does not exist"},
      {"a status of another project", creating([](auto& p) { p.statusId = 4; }), "Status 4 belongs to another project"},
      {"a status for a task without project", creating([](auto& p) {
         // Status 1 exists, but a task without a project cannot use a column of any project.
         p.projectId.reset();
         p.statusId = 1;
       }),
       "Status 1 belongs to another project"},
      {"an update to a status of another project", updating([](auto& p) { p.statusId = 5; }),
       "Status 5 belongs to another project"},
      {"an update to a status that does not exist", updating([](auto& p) { p.statusId = 0; }),
       "Status 0 does not exist"},
      {"a task related to itself", updating([](auto& p) {
         // The updated task is 2 itself; the valid id 1 before it must not be related either.
         p.relatedTodoIds = {1, 2};
       }),
       "A task cannot be related to itself"},
      {"a status in a project that does not exist",
       [](TodoRepository& repo) { return repo.addTodoStatus(0xFF000000, QStringLiteral("Lost"), 3); },
       "Project 3 does not exist"},
      {"a board drop into another project's column",
       [](TodoRepository& repo) {
         // Status 6 is the last column of project 2, while both tasks belong to project 1.
         return repo.moveTodos(6, {2, 1});
       },
       "Status 6 belongs to another project"},
      {"a board drop into no column that exists", [](TodoRepository& repo) { return repo.moveTodos(42, {1}); },
       "Status 42 does not exist"},
  };
  const Lines before = storedState();
  // `storedState()` covers neither the statuses nor the tasks' columns and positions, which the
  // board drops and the added status would change, so both are compared separately.
  const Lines statuses = rows("SELECT id || ' ' || name || ' ' || project_id FROM todo_status ORDER BY id");
  const Lines boards = rows("SELECT id || ' ' || IFNULL(status_id, '-') || ' ' || position FROM todos ORDER BY id");
  const std::size_t mark = journal.size();
  for (const BadReference& c : cases) {
    EXPECT_EQ(writeFailure(c.write(repo())), c.message) << c.name;
  }
  EXPECT_EQ(storedState(), before);
  EXPECT_EQ(rows("SELECT id || ' ' || name || ' ' || project_id FROM todo_status ORDER BY id"), statuses);
  EXPECT_EQ(rows("SELECT id || ' ' || IFNULL(status_id, '-') || ' ' || position FROM todos ORDER BY id"), boards);
  EXPECT_EQ(since(mark), Lines{});

  // A task that older data left in another project's column can still be edited; only a new status is checked.
  raw().exec("UPDATE todos SET status_id = 4 WHERE id = 2");
  // The params carry the stored status 4 along unchanged, which is what lets this pass; changing
  // it to 5 is refused in the cases above.
  UpdateTodoParams rename = UpdateTodoParams::fromTodo(*await(repo().getSingleTodo(2)))
                                .copyWith({.title = QStringLiteral("two, renamed")}, {1});
  write(repo().updateTodoById(rename));
  EXPECT_EQ(await(repo().getSingleTodo(2))->title, "two, renamed");
}

TEST_F(TodoRepositoryWritesTest, WritesRefuseTimesOutsideTheYearsATaskCanHave) {
  const Todo one = create(newTask("one"));
  const QDateTime lastSecond(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
  const QDateTime firstSecond(QDate(1, 1, 1), QTime(0, 0), Qt::LocalTime);
  const QDateTime yearTenThousand = lastSecond.addSecs(1);
  // Qt's calendar has no year 0: the second before year 1 lies in the year -1.
  const QDateTime yearZero = firstSecond.addSecs(-1);
  // The same times over every write that stores a start or an end: what the editor, the assistant and the
  // timeline's drag save through.
  const auto writes = [one](const QDateTime& start, const QDateTime& end) {
    CreateTodoParams params = newTask("new");
    params.startedAt = start;
    params.completedAt = end;
    const UpdateTodoParams update =
        UpdateTodoParams::fromTodo(one).copyWith({.startedAt = start, .completedAt = end}, {});
    // The lambdas hold copies of their params because they run after this function has returned.
    return std::vector<std::pair<const char*, std::function<QFuture<void>(TodoRepository&)>>>{
        {"create", [params](TodoRepository& repo) { return repo.createTodo(params).then([](const Todo&) {}); }},
        {"batch",
         [params](TodoRepository& repo) {
           // The valid item comes first, so a refused batch must also leave that one out.
           return repo.createTodos({newTask("first"), params}).then([](const std::vector<Todo>&) {});
         }},
        {"update", [update](TodoRepository& repo) { return repo.updateTodoById(update); }},
        {"reschedule",
         [id = one.id, start, end](TodoRepository& repo) {
           return repo.rescheduleTodo(id, start, end).then([](const Todo&) {});
         }},
    };
  };
  // The message names the time at fault. Where both are out of range, as in the second and the
  // last case, the start is the one reported. The last case turns 2025 into 10025.
  const struct {
    const char* name;
    QDateTime start;
    QDateTime end;
    const char* message;
  } refused[] = {
      {"an end in year 10000", lastSecond, yearTenThousand, "completedAt must lie between the years 1 and 9999"},
      {"a start in year 10000", yearTenThousand, yearTenThousand.addSecs(3600),
       "startedAt must lie between the years 1 and 9999"},
      {"a start in year 0", yearZero, firstSecond, "startedAt must lie between the years 1 and 9999"},
      {"a start 8,000 years on", local(5, 3, 9).addYears(8000), local(5, 3, 10).addYears(8000),
       "startedAt must lie between the years 1 and 9999"},
  };
  const Lines before = storedState();
  const std::size_t mark = journal.size();
  for (const auto& c : refused) {
    // Inside this loop `write` and `run` are the pair's name and function and hide the fixture's
    // helpers of the same names.
    for (const auto& [write, run] : writes(c.start, c.end)) {
      EXPECT_EQ(writeFailure(run(repo())), c.message) << c.name << " by " << write;
    }
  }
  EXPECT_EQ(storedState(), before);
  EXPECT_EQ(since(mark), Lines{});

  // The first and the last second of the calendar are a task's own, and read back as themselves.
  for (const auto& [write, run] : writes(firstSecond, lastSecond)) {
    // An empty text means that the write succeeded.
    EXPECT_EQ(writeFailure(run(repo())), "") << write;
  }
  // Read after both the update and the reschedule have saved the two limits to this task.
  const auto last = await(repo().getSingleTodo(one.id));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->startedAt, firstSecond);
  EXPECT_EQ(last->completedAt, lastSecond);
}

// SQLite can refuse a transaction that has read and then wants to write while another connection
// is writing, at once and without waiting. Writes that look things up first must therefore wait
// for their turn before that first read.
TEST_F(TodoRepositoryWritesTest, EveryWriteWaitsForAnotherProgramsWriteInsteadOfFailing) {
  // Each of these reads what it refers to (project, status, related tasks) before it writes.
  const Todo first = create(newTask("first"));
  // The order matters, as later writes use ids made by earlier ones: the create makes task 2, the
  // batch 3 and 4, the move takes 1 and 3, and the delete removes 2.
  const std::vector<std::pair<const char*, std::function<QFuture<void>()>>> writes = {
      {"create", [this] { return repo().createTodo(newTask("waited")).then([](const Todo&) {}); }},
      {"batch",
       [this] {
         return repo().createTodos({newTask("a"), newTask("b")}).then([](const auto&) {});
       }},
      {"update",
       [this, first] {
         return repo().updateTodoById(
             UpdateTodoParams::fromTodo(first).copyWith({.title = QStringLiteral("renamed")}, {}));
       }},
      {"move on the board",
       [this] {
         return repo().moveTodos(2, {1, 3});
       }},
      {"delete", [this] { return repo().deleteTodoById(2); }},
  };
  for (const auto& [name, start] : writes) {
    SCOPED_TRACE(name);
    // Setting the names to themselves takes the write lock without changing a value.
    OutsideWriteLock outside(path(), std::chrono::milliseconds(400), "UPDATE projects SET name = name");
    QFuture<void> writing = start();
    EXPECT_EQ(writeFailure(writing), "");
    // Shows that the lock really lasted close to the 400 ms asked for; had it ended early, the
    // write would have passed without having to wait.
    EXPECT_GE(outside.heldFor(), 350);
  }
  EXPECT_EQ(rows("SELECT id || ' ' || title || ' ' || IFNULL(status_id, '-') FROM todos ORDER BY id"),
            (Lines{"1 renamed 2", "3 a 2", "4 b -"}));
}

TEST_F(TodoRepositoryWritesTest, CreateTodosStoresTheWholeBatchOrNothing) {
  create(newTask("before"));
  const Lines before = storedState();
  const std::size_t mark = journal.size();

  // Refused by its title, its project or its related task: the items before it are not kept either.
  std::vector<CreateTodoParams> batch = {newTask("first"), newTask(""), newTask("third")};
  EXPECT_NE(writeFailure(repo().createTodos(batch)).find("Must at least be 1"), std::string::npos);
  // Each fault is mended before the next is put in, so every refusal has one cause. Item 2 is
  // built anew further down to get rid of project 7.
  batch[1] = newTask("second");
  batch[2].projectId = 7;
  EXPECT_EQ(writeFailure(repo().createTodos(batch)), "Project 7 does not exist");
  batch[2] = newTask("third");
  batch[2].relatedTodoIds = {9};
  EXPECT_EQ(writeFailure(repo().createTodos(batch)), "Related task 9 does not exist");
  EXPECT_EQ(storedState(), before);
  EXPECT_EQ(since(mark), Lines{});

  // An item relates to the one made before it in the same batch; each is finished as a single create is.
  batch[1].notifyBefore = minutes(15);
  // Task 3 does not exist yet: it is the id the second item will get. That holds because the
  // refused batches gave their ids back, so this one takes 2, 3 and 4.
  batch[2].relatedTodoIds = {3};
  const std::vector<Todo> created = write(repo().createTodos(batch));
  ASSERT_EQ(created.size(), 3u);
  EXPECT_EQ(created[0].id, 2);
  EXPECT_EQ(created[2].title, "third");
  EXPECT_EQ(await(repo().getTodosByIds({2, 3, 4})), created);
  EXPECT_EQ(relations(), Lines{"4>3"});
  // The change events are queued, so they all arrive after the batch's last step, still in item order.
  EXPECT_EQ(since(mark), (Lines{"log todo_created", "schedule 3 second | 09:00 - 10:00 | 2025-05-03 08:45",
                                "log todo_created", "log todo_created", "event add 2", "event add 3", "event add 4"}));
  EXPECT_EQ(events.back(), TodoRepositoryEvent(TodoRepositoryAddEvent{created[2]}));
  // An empty batch is no error and gives an empty list.
  EXPECT_TRUE(await(repo().createTodos({})).empty());
}

TEST_F(TodoRepositoryWritesTest, DeleteTodosByIdsDeletesEveryListedTaskOnceOrNone) {
  for (const char* title : {"one", "two", "three"}) create(newTask(title));
  CreateTodoParams fourth = newTask("four");
  // Joins tasks 1, 2 and 4 in one goal, so deleting 1 and 2 leaves it with a single member.
  fourth.relatedTodoIds = {1, 2};
  create(fourth);
  const Lines before = storedState();
  const std::size_t mark = journal.size();

  // The unknown id stands between two valid ones, so task 1 must survive although it is listed
  // before the fault.
  EXPECT_EQ(writeFailure(repo().deleteTodosByIds({1, 99, 3})), "Task 99 does not exist");
  EXPECT_EQ(storedState(), before);
  EXPECT_EQ(since(mark), Lines{});

  const Todo two = *await(repo().getSingleTodo(2));
  // The repeated 2 is deleted once and does not count as missing the second time. The order of
  // first mention, 2 and then 1, is kept in the journal.
  write(repo().deleteTodosByIds({2, 1, 2}));
  EXPECT_EQ(rows("SELECT id FROM todos ORDER BY id"), (Lines{"3", "4"}));
  EXPECT_EQ(relations(), Lines{});
  EXPECT_EQ(memberships(), Lines{}) << "the goal lost all but one member";
  EXPECT_EQ(since(mark), (Lines{"cancel 2", "log todo_deleted", "cancel 1", "log todo_deleted", "event remove 2",
                                "event remove 1"}));
  // The removal of task 2 is the last but one event, since task 1 follows it.
  EXPECT_EQ(events[events.size() - 2], TodoRepositoryEvent(TodoRepositoryRemoveEvent{two}));
}

}  // namespace
}  // namespace vellora::test
