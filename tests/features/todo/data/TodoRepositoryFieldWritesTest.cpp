#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TodoRepositoryFixture.h"

namespace vellora::test {
namespace {

using std::chrono::minutes;
using Lines = std::vector<std::string>;

// Task 2 of project 1, related to task 1 and read by an editor; then someone else (an agent) writes it, and the
// editor saves only the fields its user changed.
class TodoRepositoryFieldWritesTest : public TodoRepositoryFixture {
 protected:
  void SetUp() override {
    addProject(1);
    create(newTask("one"));
    CreateTodoParams task = newTask("Dentist");
    task.description = QStringLiteral("Bring the card");
    task.notifyBefore = minutes(10);
    task.statusId = 1;
    task.relatedTodoIds = {1};
    opened = create(task);
    create(newTask("three"));
  }

  // The task as stored: title|description|start-end|reminder|priority|urgent|status|relations.
  std::string stored() {
    const Todo t = *await(repo().getSingleTodo(opened.id));
    const auto time = [](const QDateTime& at) { return at.toString("HH:mm").toStdString(); };
    std::string line = t.title.toStdString() + '|' + t.description.value_or("-").toStdString() + '|' +
                       time(t.startedAt) + '-' + time(t.completedAt) + '|' +
                       (t.notificationAt ? time(*t.notificationAt) : "-") + '|' +
                       todoPriorityName(t.priority).toStdString() + '|' + (t.isUrgent ? "urgent" : "-") + '|' +
                       (t.statusId ? std::to_string(*t.statusId) : "-") + '|';
    // The other end of each relation, whichever way it points.
    const std::string own = std::to_string(opened.id);
    for (const std::string& relation : relations()) {
      const std::string parent = relation.substr(0, relation.find('>'));
      const std::string child = relation.substr(relation.find('>') + 1);
      if (parent == own || child == own) line += parent == own ? child : parent;
    }
    return line;
  }

  Todo opened;
};

struct FieldCase {
  const char* name;
  // The other writer's change, written whole as an agent's update is (its relations kept unless it sets them).
  std::function<void(UpdateTodoParams&)> elsewhere;
  // The user's change to the form the editor read before that write, and the fields it names.
  std::function<void(UpdateTodoParams&)> user;
  TodoFields fields;
  const char* expected;
};

TEST_F(TodoRepositoryFieldWritesTest, ASaveOfTheUsersFieldsKeepsEveryOtherFieldAsSomeoneElseLastWroteIt) {
  const FieldCase cases[] = {
      {"elsewhere title and description, here urgency",
       [](UpdateTodoParams& p) {
         p.title = "Dentist at 8";
         p.description = QStringLiteral("New address");
       },
       [](UpdateTodoParams& p) { p.isUrgent = true; }, TodoField::isUrgent,
       "Dentist at 8|New address|09:00-10:00|08:50|low|urgent|1|1"},
      {"both the title: the save replaces the other one", [](UpdateTodoParams& p) { p.title = "Dentist at 8"; },
       [](UpdateTodoParams& p) { p.title = "Dentist at 10"; }, TodoField::title,
       "Dentist at 10|Bring the card|09:00-10:00|08:50|low|-|1|1"},
      {"elsewhere the start, here the end", [](UpdateTodoParams& p) { p.startedAt = local(5, 3, 8); },
       [](UpdateTodoParams& p) { p.completedAt = local(5, 3, 11); }, TodoField::completedAt,
       "Dentist|Bring the card|08:00-11:00|07:50|low|-|1|1"},
      {"here the start: the reminder keeps the lead written elsewhere",
       [](UpdateTodoParams& p) { p.notifyBefore = minutes(30); },
       [](UpdateTodoParams& p) { p.startedAt = local(5, 3, 9, 30); }, TodoField::startedAt,
       "Dentist|Bring the card|09:30-10:00|09:00|low|-|1|1"},
      {"here the reminder off, elsewhere the priority", [](UpdateTodoParams& p) { p.priority = TodoPriority::high; },
       [](UpdateTodoParams& p) { p.notifyBefore.reset(); }, TodoField::reminder,
       "Dentist|Bring the card|09:00-10:00|-|high|-|1|1"},
      {"here the description cleared, elsewhere the status", [](UpdateTodoParams& p) { p.statusId = 2; },
       [](UpdateTodoParams& p) { p.description.reset(); }, TodoField::description,
       "Dentist|-|09:00-10:00|08:50|low|-|2|1"},
      {"both the status", [](UpdateTodoParams& p) { p.statusId = 2; }, [](UpdateTodoParams& p) { p.statusId.reset(); },
       TodoField::status, "Dentist|Bring the card|09:00-10:00|08:50|low|-|-|1"},
      {"elsewhere the relations, here the title: the relations stay",
       [](UpdateTodoParams& p) { p.relatedTodoIds = {3}; }, [](UpdateTodoParams& p) { p.title = "Dentist at 10"; },
       TodoField::title, "Dentist at 10|Bring the card|09:00-10:00|08:50|low|-|1|3"},
      {"here the relations, elsewhere the title", [](UpdateTodoParams& p) { p.title = "Dentist at 8"; },
       [](UpdateTodoParams& p) {
         p.relatedTodoIds = {1, 3};
       },
       TodoField::relations, "Dentist at 8|Bring the card|09:00-10:00|08:50|low|-|1|13"},
      {"nothing changed here: the other write stands", [](UpdateTodoParams& p) { p.title = "Dentist at 8"; },
       [](UpdateTodoParams&) {}, TodoFields(), "Dentist at 8|Bring the card|09:00-10:00|08:50|low|-|1|1"},
  };
  const Todo original = opened;
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateTodoParams reset = UpdateTodoParams::fromTodo(original);
    reset.relatedTodoIds = {1};
    write(repo().updateTodoById(reset));
    ASSERT_EQ(stored(), "Dentist|Bring the card|09:00-10:00|08:50|low|-|1|1");
    UpdateTodoParams form = reset;

    UpdateTodoParams agent = UpdateTodoParams::fromTodo(*await(repo().getSingleTodo(opened.id)));
    agent.relatedTodoIds = {1};
    c.elsewhere(agent);
    write(repo().updateTodoById(agent));

    c.user(form);
    const std::size_t mark = journal.size();
    write(repo().updateTodoFields(form, c.fields));
    EXPECT_EQ(stored(), c.expected);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), TodoRepositoryEvent(TodoRepositoryUpdateEvent{*await(repo().getSingleTodo(opened.id))}))
        << "announced as stored";
    EXPECT_EQ(journal.back(), "event update 2");
    EXPECT_GT(journal.size(), mark);
  }
}

TEST_F(TodoRepositoryFieldWritesTest, AFieldWriteFailsAsAnUpdateDoesAndWritesNothing) {
  UpdateTodoParams missing = UpdateTodoParams::fromTodo(opened);
  missing.id = 42;
  EXPECT_EQ(writeFailure(repo().updateTodoFields(missing, TodoField::title)), "Failed to update todo");
  UpdateTodoParams itself = UpdateTodoParams::fromTodo(opened);
  itself.relatedTodoIds = {opened.id};
  EXPECT_EQ(writeFailure(repo().updateTodoFields(itself, TodoField::relations)), "A task cannot be related to itself");
  // Not written, so not checked: relations the save leaves alone.
  write(repo().updateTodoFields(itself, TodoField::title));
  UpdateTodoParams foreign = UpdateTodoParams::fromTodo(opened);
  foreign.statusId = 99;
  EXPECT_EQ(writeFailure(repo().updateTodoFields(foreign, TodoField::status)), "Status 99 does not exist");
  EXPECT_EQ(stored(), "Dentist|Bring the card|09:00-10:00|08:50|low|-|1|1");
}

// A status write reaches those who show the project's statuses (the board's columns) as a task write does: after
// it has committed, for its project; a write that fails or finds no status announces nothing.
TEST_F(TodoRepositoryFieldWritesTest, StatusWritesAnnounceTheirProjectAfterCommitting) {
  addProject(4);
  QSignalSpy announced(&repo(), &TodoRepository::statusesChanged);
  await(repo().addTodoStatus(0xFF112233, QStringLiteral("Blocked"), 4));
  deliverEvents();
  await(repo().updateTodoStatus(0xFF445566, 1, QStringLiteral("Waiting")));
  deliverEvents();
  EXPECT_FALSE(failure(repo().addTodoStatus(0, QStringLiteral("Lost"), 99)).empty());
  await(repo().updateTodoStatus(0, 999, QStringLiteral("Nobody")));
  deliverEvents();
  ASSERT_EQ(announced.count(), 2);
  EXPECT_EQ(announced[0][0].toLongLong(), 4);
  EXPECT_EQ(announced[1][0].toLongLong(), 1);
}

}  // namespace
}  // namespace vellora::test
