/*
 * Tests the editor's form by itself, with no repository or event loop: values go in through
 * setters and come out as save parameters, field sets and signals. The form holds the user's
 * values beside the stored ones. setData and setStoredRelations set the stored side, while follow
 * and followRelations move it when the task is written elsewhere. changedFields then tells what a
 * save would write, and conflicts tells which of those fields were also changed elsewhere to
 * something different. The tables run each case on these few calls, mostly on a new form, so the
 * order of load, user's edit and outside write is the same throughout a table.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

#include "core/database/rows/Todo.h"
#include "core/ui/ObservableValue.h"
#include "features/todo/presentation/TodoEditorFields.h"
#include "features/todo/presentation/TodoPriorityLevel.h"

namespace vellora::test {
namespace {

QDateTime at(int hour, int minute = 0, int second = 0) {
  return QDateTime(QDate(2025, 5, 6), QTime(hour, minute, second), Qt::LocalTime);
}

// The common starting point: no description, reminder, status or relations. A test that needs one
// of them sets it on its own copy.
Todo storedTask() {
  Todo todo;
  todo.id = 7;
  todo.title = "Dentist";
  todo.startedAt = at(10);
  todo.completedAt = at(11);
  return todo;
}

// A stored task goes into the form and comes out of a save unchanged, but for what the form cannot hold: the lead
// is the start minus the reminder time to the second, and an empty description is none.
TEST(TodoEditorFieldsTest, AStoredTaskFillsTheFormAndIsWrittenBackAsItWas) {
  // The first fields are what the stored task holds, the last two what a save must give back. Only
  // the empty description comes out different from how it went in.
  struct Case {
    const char* name;
    std::optional<QString> description;
    std::optional<QDateTime> notificationAt;
    TodoPriority priority;
    bool urgent;
    std::optional<std::int64_t> statusId;
    std::optional<QString> writtenDescription;
    // No value means no reminder, while zero is a reminder at the start itself, so the two must
    // not be merged. A reminder at 9:58:30 for a start at 10:00 gives 90 seconds, which whole
    // minutes would lose.
    std::optional<std::chrono::milliseconds> lead;
  };
  using namespace std::chrono_literals;
  const Case cases[] = {
      {"the plainest task", std::nullopt, std::nullopt, TodoPriority::low, false, std::nullopt, std::nullopt,
       std::nullopt},
      {"a reminder 45 minutes before", "Bring the card", at(9, 15), TodoPriority::high, true, 2, "Bring the card",
       45min},
      {"a reminder to the second", std::nullopt, at(9, 58, 30), TodoPriority::medium, false, 3, std::nullopt, 90s},
      {"a reminder at the start, spaces kept", "  ", at(10), TodoPriority::low, true, std::nullopt, QString("  "), 0s},
      {"an empty description is none", QString(""), std::nullopt, TodoPriority::low, false, std::nullopt, std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Todo task = storedTask();
    task.description = c.description;
    task.notificationAt = c.notificationAt;
    task.priority = c.priority;
    task.isUrgent = c.urgent;
    task.statusId = c.statusId;
    TodoEditorFields fields;
    fields.setData(task);
    const UpdateTodoParams params = fields.updateParams(7);
    // The whole struct is compared, so a field that is lost or altered on the way fails here even
    // if no case is about it.
    EXPECT_EQ(params, (UpdateTodoParams{.id = 7,
                                        .title = "Dentist",
                                        .description = c.writtenDescription,
                                        .startedAt = at(10),
                                        .completedAt = at(11),
                                        .notifyBefore = c.lead,
                                        .priority = c.priority,
                                        .isUrgent = c.urgent,
                                        .statusId = c.statusId,
                                        .relatedTodoIds = {}}));
    // The same form can also produce a new task; the project is not part of the form and comes
    // from the caller.
    const CreateTodoParams created = fields.createParams(4);
    EXPECT_EQ(created.projectId, 4);
    EXPECT_EQ(created.notifyBefore, c.lead);
  }
}

TEST(TodoEditorFieldsTest, ANewFormIsALowTaskAnHourLongAndAnUnknownPriorityIsLow) {
  TodoEditorFields fields;
  // Only the start is passed in; the form derives the end an hour later, 14:00 for 13:00.
  fields.resetTimes(at(13));
  CreateTodoParams params = fields.createParams(std::nullopt);
  EXPECT_EQ(params.startedAt, at(13));
  EXPECT_EQ(params.completedAt, at(14));
  EXPECT_EQ(params.priority, TodoPriority::low);
  EXPECT_EQ(params.statusId, std::nullopt);
  EXPECT_EQ(params.notifyBefore, std::nullopt);
  EXPECT_EQ(fields.priority()->value(), int(TodoPriorityLevel::Low)) << "the dropdown's number";

  fields.priority()->setValue(int(TodoPriorityLevel::High));
  EXPECT_EQ(fields.createParams(std::nullopt).priority, TodoPriority::high);
  // Set right after High, so the low result shows that an unknown number falls back to low and
  // does not keep the last valid priority.
  fields.priority()->setValue(42);
  EXPECT_EQ(fields.createParams(std::nullopt).priority, TodoPriority::low);
}

TEST(TodoEditorFieldsTest, TheRelationsKeepTheirOrderAndEachTaskOnce) {
  TodoEditorFields fields;
  QSignalSpy changes(&fields, &TodoEditorFields::relatedIdsChanged);
  // This setter keeps the repeated 3 as given, which the removal below relies on. It is
  // setStoredRelations that reduces a list to one of each.
  fields.setRelatedIds({3, 5, 3});
  fields.setRelatedIds({3, 5, 3});
  EXPECT_EQ(changes.count(), 1) << "an equal list notifies nobody";

  // Removing an id that is not in the list returns false and sends no signal; the count of 2 below
  // comes from the first call above and the one real removal.
  EXPECT_FALSE(fields.removeRelatedTodo(8));
  EXPECT_TRUE(fields.removeRelatedTodo(3));
  EXPECT_EQ(fields.relatedIds(), (std::vector<std::int64_t>{5, 3})) << "the first occurrence goes";
  EXPECT_EQ(changes.count(), 2);

  struct Case {
    const char* name;
    std::vector<std::int64_t> picked;
    std::vector<std::int64_t> stored;
    // When true, the form's own picks are added after the stored ones if not already there: stored
    // {3, 4} with picked {5, 4} gives {3, 4, 5}. When false, they are dropped.
    bool keepPicked;
    std::vector<std::int64_t> relations;
  };
  const Case cases[] = {
      {"the stored ones replace the form's", {5}, {3, 4, 3}, false, {3, 4}},
      {"picked ones follow the stored ones", {5, 4}, {3, 4}, true, {3, 4, 5}},
      {"nothing stored, nothing picked", {}, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fields.setRelatedIds(c.picked);
    // Putting the picks in place may send a signal of its own, so the count restarts here and
    // covers setStoredRelations alone.
    changes.clear();
    fields.setStoredRelations(c.stored, c.keepPicked);
    EXPECT_EQ(fields.relatedIds(), c.relations);
    // Unlike setRelatedIds, which is silent for an equal list: the last case goes from empty to
    // empty and still signals once.
    EXPECT_EQ(changes.count(), 1) << "announced even when nothing changed";
  }
}

// The form open on a stored task while someone else (an agent) writes it: what each field shows afterwards, what a
// save writes and which fields the line names, for a field changed here, elsewhere, or in both places.
TEST(TodoEditorFieldsTest, AWriteElsewhereShowsInUntouchedFieldsAndNamesTheFieldsChangedInBothPlaces) {
  // Each case is two edits from the same stored task: one made by the user in the form, one made
  // on a copy of the task. The expectations hold after the form has followed that copy.
  struct Case {
    const char* name;
    std::function<void(TodoEditorFields&)> here;
    std::function<void(Todo&)> elsewhere;
    // What the form shows afterwards, of the fields the case is about.
    std::function<QString(TodoEditorFields&)> shown;
    QString expectedShown;
    // Fields whose value in the form differs from the newest stored one. In these cases a field in
    // conflict is among them too, since a conflict needs a user's value that a save would write.
    TodoFields written;
    TodoFields conflicts;
  };
  const auto title = [](TodoEditorFields& f) { return f.title(); };
  const auto titleAndUrgency = [](TodoEditorFields& f) { return f.title() + (f.isUrgent() ? " urgent" : ""); };
  // Makes a reader for one observable field from its accessor, so that a case can compare text.
  // Null is tested first because its own text would be empty and hard to tell from an empty value;
  // times are cut to hours and minutes.
  const auto value = [](ObservableValue* (TodoEditorFields::*field)()) {
    return [field](TodoEditorFields& f) {
      const QVariant v = (f.*field)()->value();
      return v.isNull()                           ? QString("none")
             : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("HH:mm")
                                                  : v.toString();
    };
  };
  const Case cases[] = {
      {"untouched here: the new title shows",
       [](TodoEditorFields&) {},
       [](Todo& t) { t.title = "Dentist at 8"; },
       title,
       "Dentist at 8",
       {},
       {}},
      {"urgency here, title elsewhere: both stand, only urgency is written",
       [](TodoEditorFields& f) { f.setIsUrgent(true); },
       [](Todo& t) { t.title = "Dentist at 8"; },
       titleAndUrgency,
       "Dentist at 8 urgent",
       TodoField::isUrgent,
       {}},
      {"the title in both places: the user's stays and is named",
       [](TodoEditorFields& f) { f.setTitle("Dentist at 10"); }, [](Todo& t) { t.title = "Dentist at 8"; }, title,
       "Dentist at 10", TodoField::title, TodoField::title},
      {"the same title in both places: nothing to say or write",
       [](TodoEditorFields& f) { f.setTitle("Dentist at 8"); },
       [](Todo& t) { t.title = "Dentist at 8"; },
       title,
       "Dentist at 8",
       {},
       {}},
      {"the start moved elsewhere with its reminder: the lead stays",
       [](TodoEditorFields&) {},
       [](Todo& t) {
         // Start and reminder both move back an hour, from 10:00 and 9:45 to 9:00 and 8:45. The
         // form holds the lead and not the reminder's time, so it stays at 15 minutes, shown as
         // 900 seconds, and does not count as changed.
         t.startedAt = at(9);
         t.notificationAt = at(8, 45);
       },
       [&](TodoEditorFields& f) {
         return value(&TodoEditorFields::startedAt)(f) + " " + value(&TodoEditorFields::notifyBefore)(f);
       },
       "09:00 900",
       {},
       {}},
      {"the reminder switched off elsewhere",
       [](TodoEditorFields&) {},
       [](Todo& t) { t.notificationAt.reset(); },
       value(&TodoEditorFields::notifyBefore),
       "none",
       {},
       {}},
      {"the end here, the start elsewhere",
       [](TodoEditorFields& f) { f.completedAt()->setValue(at(12)); },
       [](Todo& t) {
         // The reminder moves with the start to keep the lead at 15 minutes, so the start is the
         // only form field this write changes. The user's end of 12:00 then stands beside the new
         // start.
         t.startedAt = at(9);
         t.notificationAt = at(8, 45);
       },
       [&](TodoEditorFields& f) {
         return value(&TodoEditorFields::startedAt)(f) + "-" + value(&TodoEditorFields::completedAt)(f);
       },
       "09:00-12:00",
       TodoField::completedAt,
       {}},
      {"the description here, the status elsewhere",
       [](TodoEditorFields& f) { f.setDescription("Bring the card"); },
       [](Todo& t) { t.statusId = 2; },
       [&](TodoEditorFields& f) { return f.description() + " " + value(&TodoEditorFields::statusId)(f); },
       "Bring the card 2",
       TodoField::description,
       {}},
      {"the priority in both places", [](TodoEditorFields& f) { f.setPriority(TodoPriority::high); },
       [](Todo& t) { t.priority = TodoPriority::medium; }, value(&TodoEditorFields::priority),
       QString::number(int(TodoPriorityLevel::fromTodoPriority(TodoPriority::high))), TodoField::priority,
       TodoField::priority},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Todo task = storedTask();
    // Every case begins with a reminder 15 minutes before the start and status 1, so that a write
    // elsewhere has something to move, switch off or replace.
    task.notificationAt = at(9, 45);
    task.statusId = 1;
    TodoEditorFields fields;
    fields.setData(task);
    // The relations are loaded and then left alone, so they appear in no case's written fields.
    fields.setStoredRelations({3}, false);
    c.here(fields);
    // Copied from the stored task and not from the form, so it carries the outside change without
    // the user's edit, as a write by someone else would.
    Todo newer = task;
    c.elsewhere(newer);
    fields.follow(newer);
    EXPECT_EQ(c.shown(fields), c.expectedShown);
    // The comparison is with the task just followed, not the one first loaded. When both sides
    // turned Dentist into Dentist at 8, nothing differs any more and nothing is written.
    EXPECT_EQ(fields.changedFields(), c.written);
    EXPECT_EQ(fields.conflicts(), c.conflicts);
  }
}

// The relations as the store holds them after a write elsewhere: the form takes them where the user left its own
// alone, and names them where both changed them differently.
TEST(TodoEditorFieldsTest, RelationsChangedElsewhereFollowTheSameRules) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> picked;  // what the user made of the stored {3}; empty: left alone
    std::vector<std::int64_t> elsewhere;
    std::vector<std::int64_t> shown;
    TodoFields written;
    TodoFields conflicts;
  };
  const Case cases[] = {
      {"left alone: the new ones show", {}, {3, 5}, {3, 5}, {}, {}},
      {"changed here, elsewhere too: named", {3, 4}, {5}, {3, 4}, TodoField::relations, TodoField::relations},
      {"the same change in both places", {3, 5}, {3, 5}, {3, 5}, {}, {}},
      {"nothing new elsewhere", {4}, {3}, {4}, TodoField::relations, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TodoEditorFields fields;
    fields.setData(storedTask());
    fields.setStoredRelations({3}, false);
    // An empty list here means that the user did nothing. Passing it to the setter would instead
    // be the user removing the stored 3.
    if (!c.picked.empty()) fields.setRelatedIds(c.picked);
    // All three lists count: the old stored one, the new stored one and the user's. From {3}, a
    // pick of {3, 4} against a new {5} is a conflict, while a pick of {4} against an unchanged {3}
    // is merely a change to write.
    fields.followRelations(c.elsewhere);
    EXPECT_EQ(fields.relatedIds(), c.shown);
    EXPECT_EQ(fields.changedFields(), c.written);
    EXPECT_EQ(fields.conflicts(), c.conflicts);
  }
}

// A field in conflict stops being named once the user's value matches the stored one again; a write of another
// task changes nothing; a new task's form writes every field.
TEST(TodoEditorFieldsTest, AConflictLastsWhileTheUsersValueDiffersFromTheStoredOne) {
  // No task was ever set on this form, so there is no stored side to compare with and the full
  // mask comes back.
  TodoEditorFields fresh;
  EXPECT_EQ(fresh.changedFields(), TodoFields::fromInt(~0u));

  TodoEditorFields fields;
  fields.setData(storedTask());
  // Attached after the load, so that it counts only what the edits and writes below cause.
  QSignalSpy told(&fields, &TodoEditorFields::conflictsChanged);
  fields.setTitle("Dentist at 10");
  Todo other = storedTask();
  // The id decides whether a write concerns this form; the title differs as well, so taking it by
  // mistake would show.
  other.id = 8;
  other.title = "Plumber";
  fields.follow(other);
  EXPECT_EQ(fields.title(), "Dentist at 10");
  EXPECT_EQ(told.count(), 0) << "another task's write";
  Todo newer = storedTask();
  newer.title = "Dentist at 8";
  fields.follow(newer);
  // The count is still one in total, so the user's own edit did not signal either: a changed field
  // is no conflict until the stored value moves too.
  EXPECT_EQ(told.count(), 1);
  EXPECT_EQ(fields.conflicts(), TodoField::title);
  // Typing the stored title clears the conflict and also takes the title out of what a save would
  // write.
  fields.setTitle("Dentist at 8");
  EXPECT_EQ(fields.conflicts(), TodoFields());
  EXPECT_EQ(fields.changedFields(), TodoFields());
}

}  // namespace
}  // namespace vellora::test
