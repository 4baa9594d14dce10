#include <gtest/gtest.h>

#include <QSignalSpy>

#include "DebugLog.h"
#include "EditorStoredTask.h"
#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/RecordingNotificationService.h"
#include "fakes/ScriptedTodoRepository.h"
#include "fakes/TaskStatesScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/todo/data/TaskDraft.h"
#include "features/todo/notifiers/TodoProviders.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"
#include "features/todo/presentation/TodoEditorModel.h"
#include "features/todo/presentation/TodoPickerModel.h"

namespace vellora::test {
namespace {

QDateTime at(int day, int hour, int minute = 0) {
  return QDateTime(QDate(2025, 5, day), QTime(hour, minute), Qt::LocalTime);
}

// The editor's form over a scripted task repository, with project 1 active; the clock stands at 3 May, 21:45.
class TodoEditorModelsTest : public ::testing::Test, protected TaskStatesScope {
 protected:
  void SetUp() override { await(activeProject->setActiveProject(home)); }
  // An editor of a new task (`todoId` 0) or of a stored one, bound and, for a stored one, loaded.
  std::unique_ptr<TodoEditorModel> open(qint64 todoId = 0, QDate selectedDate = {}, QVariant statusId = {}) {
    auto editor = std::make_unique<TodoEditorModel>();
    editor->setClock([] { return at(3, 21, 45); });
    editor->setRepository(&repository);
    editor->setTodoId(todoId);
    editor->setProperty("selectedDate", selectedDate);
    editor->setProperty("initialStatusId", statusId);
    editor->setScope(scope);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return editor;
  }
};

TEST_F(TodoEditorModelsTest, ANewTaskStartsAtOneOClockOfItsDayForAnHourWithTheOpenersStatus) {
  struct Case {
    const char* name;
    QDate selectedDate;
    QVariant statusId;
    QDateTime start;
    std::optional<std::int64_t> expectedStatus;
  };
  const Case cases[] = {
      {"today, whatever the time", {}, {}, at(3, 13), std::nullopt},
      {"the calendar's day",
       QDate(2025, 6, 1),
       {},
       QDateTime(QDate(2025, 6, 1), QTime(13, 0), Qt::LocalTime),
       std::nullopt},
      {"a column's status", {}, QVariant::fromValue<qint64>(4), at(3, 13), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto editor = open(0, c.selectedDate, c.statusId);
    EXPECT_EQ(editor->status(), TodoEditorModel::Ready);
    const CreateTodoParams params = editor->createParams();
    EXPECT_EQ(params.startedAt, c.start);
    EXPECT_EQ(params.completedAt, c.start.addSecs(3600));
    EXPECT_EQ(params.priority, TodoPriority::low);
    EXPECT_EQ(params.statusId, c.expectedStatus);
    EXPECT_EQ(params.notifyBefore, std::nullopt);
    EXPECT_EQ(params.projectId, home.id);
  }
}

TEST_F(TodoEditorModelsTest, TheTitleIsRefusedOnlyWhenBlankAndAnEmptyDescriptionIsNone) {
  struct Case {
    QString title;
    QString description;
    bool stored;
    std::optional<QString> storedDescription;
  };
  const Case cases[] = {
      {"", "", false, std::nullopt},
      {" \t ", "", false, std::nullopt},
      {" Plan ", "", true, std::nullopt},
      {"Plan", "  ", true, QString("  ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    repository.created.clear();
    const auto editor = open();
    QSignalSpy saved(editor.get(), &TodoEditorModel::saved);
    editor->setTitle(c.title);
    editor->setDescription(c.description);
    editor->save();
    QCoreApplication::processEvents();
    ASSERT_EQ(repository.created.size(), c.stored ? 1u : 0u);
    EXPECT_EQ(saved.count(), c.stored ? 1 : 0);
    EXPECT_EQ(editor->tab(), c.stored ? TodoEditorModel::AiTab : TodoEditorModel::ManualTab)
        << "a refused save shows the fields";
    EXPECT_EQ(editor->titleError(), c.stored ? "" : "Cannot be empty");
    if (c.stored) {
      EXPECT_EQ(repository.created[0].title, c.title) << "stored as typed";
      EXPECT_EQ(repository.created[0].description, c.storedDescription);
    }
  }
}

TEST_F(TodoEditorModelsTest, ASecondSaveWhileTheFirstRunsDoesNothingAndAFailureKeepsTheForm) {
  const auto editor = open();
  QSignalSpy saved(editor.get(), &TodoEditorModel::saved);
  editor->setTitle("Call Anna");
  repository.holdWrites = true;
  editor->save();
  editor->save();
  EXPECT_EQ(editor->status(), TodoEditorModel::Saving);
  repository.releaseWrites();
  QCoreApplication::processEvents();
  EXPECT_EQ(repository.created.size(), 1u) << "one task, not two";
  EXPECT_EQ(saved.count(), 1);

  repository.holdWrites = false;
  repository.writeError = "Failed to create todo";
  editor->save();
  QCoreApplication::processEvents();
  EXPECT_EQ(saved.count(), 1) << "the editor stays open";
  EXPECT_EQ(editor->errorText(), "The task could not be saved. Try again.") << "the user's words, not the store's";
  EXPECT_EQ(editor->title(), "Call Anna");
  EXPECT_EQ(editor->status(), TodoEditorModel::SaveFailed);

  // A full disk is the one failure the user can mend, so it is named.
  repository.diskFull = true;
  editor->save();
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->errorText(), "The disk is full. Free up some space, then try again.");
  repository.diskFull = false;
  repository.writeError = "Failed to create todo";
  editor->save();
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->errorText(), "The task could not be saved. Try again.") << "a later failure says its own words";
}

TEST_F(TodoEditorModelsTest, AnEditedTaskLoadsItsValuesItsExactLeadAndItsRelationsOnce) {
  Todo task = storedTask(7, "Dentist");
  task.description = "Bring the card";
  task.notificationAt = task.startedAt.addSecs(-45 * 60);
  task.priority = TodoPriority::high;
  task.isUrgent = true;
  task.statusId = 2;
  repository.stored[7] = task;
  // Related both ways: listed twice by the store.
  repository.relatedOf[7] = {storedTask(3, "Insurance"), storedTask(5, "Pharmacy"), storedTask(3, "Insurance")};

  auto editor = std::make_unique<TodoEditorModel>();
  editor->setRepository(&repository);
  editor->setTodoId(7);
  editor->setScope(scope);
  EXPECT_EQ(editor->status(), TodoEditorModel::Loading) << "disabled until the task is in";
  editor->save();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(editor->status(), TodoEditorModel::Ready);
  EXPECT_TRUE(repository.updated.empty()) << "a save before the load does nothing";

  EXPECT_EQ(editor->title(), "Dentist");
  EXPECT_EQ(editor->description(), "Bring the card");
  EXPECT_EQ(editor->notifyBefore()->value().toLongLong(), 45 * 60);
  EXPECT_EQ(editor->relatedIds(), (QVariantList{qint64(3), qint64(5)}));

  // "None" clears the reminder.
  editor->notifyBefore()->setValue(QVariant());
  editor->save();
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.updated.size(), 1u);
  const UpdateTodoParams& params = repository.updated[0];
  EXPECT_EQ(params.id, 7);
  EXPECT_EQ(params.notifyBefore, std::nullopt);
  EXPECT_EQ(params.priority, TodoPriority::high);
  EXPECT_TRUE(params.isUrgent);
  EXPECT_EQ(params.statusId, 2);
  EXPECT_EQ(params.relatedTodoIds, (std::vector<std::int64_t>{3, 5}));
}

TEST_F(TodoEditorModelsTest, AMissingOrDeletedTaskIsNeverSaved) {
  // Missing at open: the form stays disabled with the load's message.
  const auto missing = open(9);
  EXPECT_EQ(missing->status(), TodoEditorModel::LoadFailed);
  EXPECT_EQ(missing->errorText(), "This task could not be loaded.");

  // Deleted while open: through the editor's own confirmation it just closes; from elsewhere (an outside agent)
  // it first tells the user. Another task's deletion changes nothing.
  repository.stored[7] = storedTask(7, "Dentist");
  for (const bool deletedHere : {true, false}) {
    SCOPED_TRACE(deletedHere ? "deleted here" : "deleted elsewhere");
    repository.updated.clear();
    const auto editor = open(7);
    ASSERT_EQ(editor->status(), TodoEditorModel::Ready);
    QSignalSpy gone(editor.get(), &TodoEditorModel::gone);
    QSignalSpy elsewhere(editor.get(), &TodoEditorModel::deletedElsewhere);
    repository.announce(TodoRepositoryRemoveEvent{storedTask(8, "Other")});
    EXPECT_EQ(gone.count() + elsewhere.count(), 0);
    editor->setProperty("confirmingDeletion", deletedHere);
    repository.announce(TodoRepositoryRemoveEvent{storedTask(7, "Dentist")});
    repository.announce(TodoRepositoryRemoveEvent{storedTask(7, "Dentist")});
    EXPECT_EQ(gone.count(), deletedHere ? 1 : 0);
    EXPECT_EQ(elsewhere.count(), deletedHere ? 0 : 1) << "told once";
    EXPECT_EQ(editor->status(), TodoEditorModel::Unavailable);
    editor->save();
    QCoreApplication::processEvents();
    EXPECT_TRUE(repository.updated.empty());
  }
}

// An agent's write of the task that is open: the fields the user left show it, the save writes only what the user
// changed, and where both changed a field the line names it in the screen's language until the user's value is
// the stored one again. A write that arrives while the task loads is read again once the load is in.
TEST_F(TodoEditorModelsTest, AWriteElsewhereShowsInTheFormAndTheSaveWritesOnlyTheUsersFields) {
  Todo task = storedTask(7, "Dentist");
  task.description = "Bring the card";
  repository.stored[7] = task;
  const auto editor = open(7);
  ASSERT_EQ(editor->status(), TodoEditorModel::Ready);
  QSignalSpy lines(editor.get(), &TodoEditorModel::conflictTextChanged);

  Todo agents = task;
  agents.title = "Dentist at 8";
  agents.description = "New address";
  repository.stored[7] = agents;
  repository.relatedOf[7] = {storedTask(3, "Insurance")};
  repository.announce(TodoRepositoryUpdateEvent{agents});
  EXPECT_EQ(editor->title(), "Dentist at 8");
  EXPECT_EQ(editor->description(), "New address");
  EXPECT_EQ(editor->conflictText(), "");
  ASSERT_TRUE(waitUntil([&] { return editor->relatedIds() == QVariantList{qint64(3)}; })) << "read again";
  editor->setIsUrgent(true);
  editor->setDescription("Old address");
  agents.description = "Newer address";
  agents.priority = TodoPriority::high;
  repository.announce(TodoRepositoryUpdateEvent{agents});
  EXPECT_EQ(editor->description(), "Old address");
  EXPECT_EQ(editor->conflictText(), "Changed elsewhere meanwhile: Description. Saving keeps your version.");
  EXPECT_EQ(lines.count(), 1);

  editor->save();
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.updatedFields.size(), 1u);
  EXPECT_EQ(repository.updatedFields[0], TodoField::description | TodoField::isUrgent);
  EXPECT_EQ(repository.updated[0].description, "Old address");

  // Set back to the stored value, the field is in conflict no more.
  editor->setDescription("Newer address");
  EXPECT_EQ(editor->conflictText(), "");

  // Written while the task loads: the form reads it again once the load is in.
  repository.stored[7] = task;
  auto loading = std::make_unique<TodoEditorModel>();
  loading->setRepository(&repository);
  loading->setTodoId(7);
  loading->setScope(scope);
  ASSERT_EQ(loading->status(), TodoEditorModel::Loading);
  repository.stored[7] = agents;
  repository.announce(TodoRepositoryUpdateEvent{agents});
  ASSERT_TRUE(waitUntil([&] { return loading->title() == "Dentist at 8"; })) << loading->title().toStdString();
  EXPECT_EQ(loading->description(), "Newer address");
}

// The task fills the form as soon as it is read; its relations come beside it. A save asked for before they are
// in waits for them rather than replacing relations the user never saw. After a failed read the form is usable,
// and its save reads them again: it fails while they stay unreadable and keeps them once they are read.
TEST_F(TodoEditorModelsTest, TheFormIsReadyBeforeItsRelationsAndASaveWaitsForThem) {
  repository.stored[7] = storedTask(7, "Dentist");
  repository.holdRelated = true;
  const auto editor = open(7);
  ASSERT_EQ(repository.relatedReads.size(), 1u) << "asked beside the task, not after it";
  EXPECT_EQ(editor->status(), TodoEditorModel::Ready);
  EXPECT_EQ(editor->title(), "Dentist");
  EXPECT_TRUE(editor->relationsLoading());
  editor->setTitle("Dentist at 10");
  editor->save();
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->status(), TodoEditorModel::Saving);
  EXPECT_TRUE(repository.updated.empty()) << "the write waits for the relations";
  repository.relatedReads.front().answer({storedTask(3, "Insurance")});
  QCoreApplication::processEvents();
  EXPECT_FALSE(editor->relationsLoading());
  ASSERT_EQ(repository.updated.size(), 1u);
  EXPECT_EQ(repository.updated[0].title, "Dentist at 10");
  EXPECT_EQ(repository.updated[0].relatedTodoIds, (std::vector<std::int64_t>{3}));

  repository.updated.clear();
  const auto failed = open(7);
  QSignalSpy loading(failed.get(), &TodoEditorModel::relationsLoadingChanged);
  repository.relatedReads.back().fail("Failed to read relations");
  QCoreApplication::processEvents();
  EXPECT_EQ(loading.count(), 1);
  EXPECT_FALSE(failed->relationsLoading());
  EXPECT_EQ(failed->status(), TodoEditorModel::Ready) << "the form stays usable";
  EXPECT_EQ(failed->errorText(), "");
  EXPECT_TRUE(failed->relatedIds().isEmpty());
  failed->setRelatedIds({5});
  const std::size_t reads = repository.relatedReads.size();
  failed->save();
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.relatedReads.size(), reads + 1) << "the save reads the relations again";
  repository.relatedReads.back().fail("Failed to read relations");
  QCoreApplication::processEvents();
  EXPECT_TRUE(repository.updated.empty()) << "no write drops the stored relations";
  EXPECT_EQ(failed->status(), TodoEditorModel::SaveFailed);
  EXPECT_EQ(failed->errorText(), "The task could not be saved. Try again.");
  failed->save();
  QCoreApplication::processEvents();
  repository.relatedReads.back().answer({storedTask(3, "Insurance")});
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.updated.size(), 1u);
  EXPECT_EQ(repository.updated[0].relatedTodoIds, (std::vector<std::int64_t>{3, 5})) << "stored ones kept";
}

// An end before the start is refused under the end field, on the manual pane, and nothing is written; the
// message goes once the times are in order again, and the form saves once the end is after the start.
TEST_F(TodoEditorModelsTest, AnEndBeforeTheStartIsRefusedUntilTheTimesAreInOrder) {
  const auto editor = open();
  editor->setTitle("Dentist");
  QSignalSpy messages(editor.get(), &TodoEditorModel::endErrorChanged);
  editor->completedAt()->setValue(at(3, 12, 59));
  editor->save();
  QCoreApplication::processEvents();
  EXPECT_TRUE(repository.created.empty());
  EXPECT_EQ(editor->endError(), "The end cannot be before the start.");
  EXPECT_EQ(editor->tab(), TodoEditorModel::ManualTab) << "shown where it can be seen";
  EXPECT_EQ(editor->titleError(), "");

  // The times back in order take the message away at once; a save of times out of order again brings it back.
  editor->startedAt()->setValue(at(3, 12));
  EXPECT_EQ(editor->endError(), "");
  editor->startedAt()->setValue(at(3, 14));
  EXPECT_EQ(messages.count(), 2) << "shown once, gone once";
  editor->save();
  EXPECT_FALSE(editor->endError().isEmpty());
  editor->completedAt()->setValue(at(3, 15));
  editor->save();
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.created.size(), 1u);
  EXPECT_EQ(repository.created[0].completedAt, at(3, 15));
}

// The form's status through a whole edit, one change signal per step: what the fields' enabling, the error line
// and the save button follow.
TEST_F(TodoEditorModelsTest, TheStatusFollowsLoadSaveFailureAndDeletion) {
  repository.stored[7] = storedTask(7, "Dentist");
  std::vector<TodoEditorModel::Status> seen;
  auto editor = std::make_unique<TodoEditorModel>();
  editor->setRepository(&repository);
  editor->setTodoId(7);
  QObject::connect(editor.get(), &TodoEditorModel::statusChanged, [&] { seen.push_back(editor->status()); });
  editor->setScope(scope);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();

  repository.writeError = "Failed to update todo";
  editor->save();
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->errorText(), "The task could not be saved. Try again.");
  repository.writeError.reset();
  editor->setTitle("");
  editor->save();
  EXPECT_EQ(editor->errorText(), "") << "a refused save clears the write's error";
  EXPECT_EQ(editor->titleError(), "Cannot be empty");
  editor->setTitle("Dentist at 10");
  editor->save();
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->titleError(), "");
  repository.announce(TodoRepositoryRemoveEvent{storedTask(7, "Dentist")});

  using S = TodoEditorModel::Status;
  EXPECT_EQ(seen, (std::vector<S>{S::Loading, S::Ready, S::Saving, S::SaveFailed, S::Ready, S::Saving, S::Ready,
                                  S::Unavailable}));
}

TEST_F(TodoEditorModelsTest, ADeletedRelatedTaskLeavesTheRelationsOfEveryOpenForm) {
  repository.stored[7] = storedTask(7, "Dentist");
  const auto edited = open(7);
  const auto created = open();
  ASSERT_EQ(edited->status(), TodoEditorModel::Ready);
  for (TodoEditorModel* form : {edited.get(), created.get()}) form->setRelatedIds({3, 5, 4});
  QSignalSpy gone(edited.get(), &TodoEditorModel::gone);
  QSignalSpy relations(edited.get(), &TodoEditorModel::relatedIdsChanged);

  // However it was deleted (an outside agent here), the task goes from the relations and nothing else closes.
  repository.announce(TodoRepositoryRemoveEvent{storedTask(5, "Gone")});
  EXPECT_EQ(gone.count(), 0);
  EXPECT_EQ(relations.count(), 1);
  EXPECT_EQ(edited->updateParams().relatedTodoIds, (std::vector<std::int64_t>{3, 4}));
  EXPECT_EQ(created->createParams().relatedTodoIds, (std::vector<std::int64_t>{3, 4}));
  // A task that was not related changes nothing.
  repository.announce(TodoRepositoryRemoveEvent{storedTask(8, "Other")});
  EXPECT_EQ(relations.count(), 1);
}

// An opener hands the assistant's proposal over as it was parsed: the fields show it on the manual pane, and
// once notifications are permitted (the service the form was given) the nearest reminder preset. An empty
// proposal changes nothing.
TEST_F(TodoEditorModelsTest, AnOpenersProposalFillsTheFormAndShowsTheFields) {
  using namespace std::chrono_literals;
  std::vector<std::string> journal;
  RecordingNotificationService notifications(journal);
  const auto editor = open();
  editor->setNotificationService(&notifications);
  QSignalSpy tabs(editor.get(), &TodoEditorModel::tabChanged);
  const CreateTodoParams before = editor->createParams();
  editor->fillFromProposal(TaskProposal{});
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->createParams(), before);
  EXPECT_EQ(tabs.count(), 0);

  const TaskDraft draft("Call Peter", std::nullopt, at(4, 10), at(4, 11), TodoPriority::high, false, 6, 40min);
  editor->fillFromProposal(TaskProposal{draft});
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->tab(), TodoEditorModel::ManualTab);
  CreateTodoParams expected = draft.toCreateParams(home.id, {});
  expected.notifyBefore = 30min;
  EXPECT_EQ(editor->createParams(), expected);
}

TEST_F(TodoEditorModelsTest, ThePickerSearchesItsOwnListAndKeepsTheOrderOfSelection) {
  auto shared = std::make_shared<TodoListNotifier>(repository);
  scope.overrideWith(todoListNotifier, shared);
  QSignalSpy sharedChanges(shared.get(), &StateNotifier::stateChanged);
  TodoPickerModel picker;
  picker.setRepository(&repository);
  picker.setExcludedIds({qint64(2)});
  picker.setSelectedIds({qint64(5)});
  picker.setScope(scope);
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.lists.size(), 1u);
  EXPECT_EQ(repository.listQueries.back(), GetAllTodosParams{}) << "every project, no filter";
  repository.lists.back().answer({storedTask(1, "A"), storedTask(2, "Edited"), storedTask(3, "C"), storedTask(5, "B")});
  QCoreApplication::processEvents();
  std::vector<std::int64_t> offered;
  for (const Todo& todo : picker.todos()->rows()) offered.push_back(todo.id);
  EXPECT_EQ(offered, (std::vector<std::int64_t>{1, 3, 5})) << "the edited task is never offered";

  struct Step {
    qint64 toggled;
    QVariantList selection;
  };
  const Step steps[] = {
      {1, {qint64(5), qint64(1)}},
      {3, {qint64(5), qint64(1), qint64(3)}},
      {5, {qint64(1), qint64(3)}},
      {5, {qint64(1), qint64(3), qint64(5)}},
  };
  {
    DebugLog log;
    for (const Step& step : steps) {
      picker.toggle(step.toggled);
      EXPECT_EQ(picker.selectedIds(), step.selection) << "after toggling " << step.toggled;
    }
    EXPECT_EQ(DebugLog::lines(), QStringList()) << "a pick is no news for the log";
  }

  picker.setSearchText("pl ");
  EXPECT_EQ(repository.listQueries.back(), GetAllTodosParams{.search = "pl "}) << "at once, untrimmed";
  EXPECT_EQ(sharedChanges.count(), 0) << "the list page's state is untouched";
}

}  // namespace
}  // namespace vellora::test
