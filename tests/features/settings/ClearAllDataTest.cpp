/*
 * Checks that clearing all data empties the tables, cancels the reminders and forgets the active
 * project, or changes nothing when a delete fails. The fixture fills a real database file and
 * hands the action two project steps that write to a journal shared with the recording
 * notification service, so the order of the side effects can be compared. Row counts are read over
 * a second connection, which sees what was committed. The last two tests drive the same action
 * through the modal's model, which adds the busy state, the error text and the retry.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "DebugLog.h"
#include "TestHelpers.h"
#include "core/database/AppDatabase.h"
#include "core/utils/Futures.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/RecordingNotificationService.h"
#include "features/settings/data/ClearAllData.h"
#include "features/settings/presentation/ClearDataModel.h"

using namespace vellora;

namespace {

const char* const kTables[] = {"projects", "todo_status",   "todos", "todo_todo_table",
                               "chats",    "chat_messages", "goals", "goals_tasks"};

// The text in the middle comes from the trigger that breakTheDeleteOfGoals creates, and 1811 is
// SQLite's extended code for a constraint raised by a trigger. The words must stay the same in
// both places.
const char* const kLockedError = "database is locked (SQLite code 1811) in: DELETE FROM \"goals\"";

QDateTime at(int day, int hour) { return QDateTime(QDate(2031, 5, day), QTime(hour, 0), Qt::LocalTime); }

// A database with a row in every table, two tasks with a reminder and one without, and the
// preferences that clearing must keep or drop. The project steps do what the project state does: forget the
// stored active project, then read the list again.
class ClearAllDataTest : public ::testing::Test {
 protected:
  ClearAllDataTest() {
    database = std::make_shared<AppDatabase>(DatabaseConnection::file(dir.filePath("database3.sqlite")));
    // One transaction, awaited, so a test starts with all rows committed and visible to other
    // connections.
    test::await(database->transaction([](DbSession& s) {
      const std::int64_t project = s.insert(Projects{}, ProjectsCompanion::insert("Home"));
      auto status = TodoStatusCompanion::insert("Pending");
      status.projectId = project;
      s.insert(TodoStatus{}, status);
      for (int i = 1; i <= 3; ++i) {
        auto todo = TodosCompanion::insert(QStringLiteral("Task %1").arg(i), at(i, 9), at(i, 10));
        // Tasks 1 and 3 get a reminder one hour before their start, task 2 gets none.
        if (i != 2) todo.notificationAt = at(i, 8);
        s.insert(Todos{}, todo);
      }
      // Uses the literal ids 1 and 2: in a fresh database the three tasks above are numbered from
      // 1, so these inserts must come after them.
      s.insert(TodoTodoTable{}, TodoTodoTableCompanion::insert(1, 2));
      const std::int64_t chat = s.insert(Chats{}, ChatsCompanion::insert(project));
      s.insert(ChatMessages{}, ChatMessagesCompanion::insert(chat, true, "hello"));
      const std::int64_t goal = s.insert(Goals{}, GoalsCompanion::insert());
      s.insert(GoalsTasks{}, GoalsTasksCompanion::insert(goal, 1));
    }));
    // The active project id 1 is the id the first inserted project received. It is the one value
    // here that clearing has to remove.
    storage.values = {{"locale", QString("kk")},
                      {"isDarkMode", true},
                      {"onboarding_completed", true},
                      {"active_todo_views", QString("list,chat")},
                      {"active_project_id", std::int64_t{1}}};
    // The order of the two steps matters: the first forgets the stored project, the second reloads
    // the list. Both capture the fixture, which outlives the action it owns.
    action = std::make_unique<ClearAllData>(database, notifications,
                                            ClearAllData::ProjectSteps{
                                                [this] {
                                                  journal.push_back("clear active project");
                                                  return storage.remove("active_project_id");
                                                },
                                                [this] {
                                                  journal.push_back("reload projects");
                                                  return readyFuture();
                                                },
                                            });
  }

  std::int64_t count(const char* table) {
    // Opens the file anew for each count, so rows deleted in a transaction that was not committed
    // still count.
    test::RawDatabase raw(dir.filePath("database3.sqlite"));
    return raw.integer(std::string("SELECT COUNT(*) FROM ") + table);
  }
  // Makes the last table's delete fail, after the earlier tables were emptied inside the transaction.
  void breakTheDeleteOfGoals() {
    test::RawDatabase raw(dir.filePath("database3.sqlite"));
    // A row trigger fires only when there is a row to delete, so this relies on the goal that the
    // constructor inserted. It stays in the file until it is dropped.
    raw.exec("CREATE TRIGGER keep_goals BEFORE DELETE ON goals BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
  }

  // Declared before the database and so destroyed after it, when the file is no longer in use.
  QTemporaryDir dir;
  // Must precede the notification service, which is constructed with it.
  std::vector<std::string> journal;
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<test::RecordingNotificationService> notifications =
      std::make_shared<test::RecordingNotificationService>(journal);
  test::FakeLocaleStorage storage;
  std::unique_ptr<ClearAllData> action;
};

TEST_F(ClearAllDataTest, EmptiesEveryTableCancelsTheRemindersAndForgetsTheActiveProject) {
  test::await(action->run());
  for (const char* table : kTables) EXPECT_EQ(count(table), 0) << table;
  // One entry covers both reminders, since they are cancelled together and not task by task.
  EXPECT_EQ(journal, (std::vector<std::string>{"cancel all", "clear active project", "reload projects"}));
}

TEST_F(ClearAllDataTest, KeepsTheLocaleAndEveryOtherPreference) {
  test::await(action->run());
  EXPECT_EQ(storage.getString("locale"), "kk");
  EXPECT_EQ(storage.getBool("isDarkMode"), true);
  EXPECT_EQ(storage.getBool("onboarding_completed"), true);
  EXPECT_EQ(storage.getString("active_todo_views"), "list,chat");
  // Removed by the first project step through storage.remove, not by a clearing of the whole
  // storage.
  EXPECT_FALSE(storage.getInt("active_project_id").has_value());
}

TEST_F(ClearAllDataTest, AFailedClearKeepsEveryRowEveryReminderAndTheActiveProject) {
  breakTheDeleteOfGoals();
  EXPECT_EQ(test::errorOf(action->run()), kLockedError);
  // Projects, tasks and messages were deleted before the goals failed, so their rows are here only
  // because the transaction was rolled back.
  EXPECT_EQ(count("projects"), 1);
  EXPECT_EQ(count("todos"), 3);
  EXPECT_EQ(count("goals"), 1);
  EXPECT_EQ(count("chat_messages"), 1);
  // An empty journal shows that cancelling and both project steps wait until the deletes have
  // succeeded.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(storage.getInt("active_project_id"), 1);
}

TEST_F(ClearAllDataTest, TheModalIsBusyWhileClearingAndThenReportsSuccess) {
  ClearDataModel modal;
  modal.setAction(action.get());
  QSignalSpy cleared(&modal, &ClearDataModel::cleared);
  modal.clear();
  // Already true when clear returns, before the event loop has run; that is what lets the next
  // call be turned away.
  EXPECT_TRUE(modal.loading());
  modal.clear();  // a second completion while the first runs starts nothing
  ASSERT_TRUE(test::waitUntil([&] { return cleared.count() == 1; }));
  // Stays busy: the screen navigates away and closes the modal.
  EXPECT_TRUE(modal.loading());
  // One reload for two calls of clear shows that the action ran once.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "reload projects"), 1);
  EXPECT_EQ(modal.errorText(), "");
}

TEST_F(ClearAllDataTest, TheModalShowsAFailuresErrorAndMayBeUsedAgain) {
  breakTheDeleteOfGoals();
  ClearDataModel modal;
  modal.setAction(action.get());
  QSignalSpy cleared(&modal, &ClearDataModel::cleared);
  // Has to exist before clear so that the line written on failure is caught.
  test::DebugLog log;
  modal.clear();
  // The end of loading signals the failure here, because after a success the modal stays busy.
  ASSERT_TRUE(test::waitUntil([&] { return !modal.loading(); }));
  EXPECT_EQ(modal.errorText(), "The data could not be cleared. Try again.") << "a sentence, not the database's";
  EXPECT_EQ(test::DebugLog::lines().filter(kLockedError).size(), 1) << "the log keeps the cause";
  EXPECT_EQ(modal.failedAttempts(), 1);
  EXPECT_EQ(cleared.count(), 0);
  EXPECT_EQ(count("todos"), 3);

  // With the trigger gone the same modal can succeed, which shows that the failure left it ready
  // for another try.
  test::RawDatabase(dir.filePath("database3.sqlite")).exec("DROP TRIGGER keep_goals");
  modal.clear();
  ASSERT_TRUE(test::waitUntil([&] { return cleared.count() == 1; }));
  EXPECT_EQ(count("todos"), 0);
}

}  // namespace
