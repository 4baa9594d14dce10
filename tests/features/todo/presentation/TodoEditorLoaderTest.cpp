/*
 * Tests how a stored task and its relations reach the editor's form through the loader, using a
 * repository whose answers the test controls. start asks for both, and each part arrives on its
 * own: the task ends in taskLoaded or taskFailed, the relations in relationsSettled. Results come
 * through the event loop, so the tests wait on signal counts before they look at the form.
 * dropTask gives up the task alone, and rereadRelations asks for the relations again.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "EditorStoredTask.h"
#include "TestHelpers.h"
#include "fakes/TaskStatesScope.h"
#include "features/todo/presentation/TodoEditorFields.h"
#include "features/todo/presentation/TodoEditorLoader.h"

namespace vellora::test {
namespace {

// A form and its loader over the shared task states of a scripted repository.
struct LoadedForm {
  // The order of the members matters: the loader refers to the form, and the spies attach to the
  // loader, so each must be built after what it uses and destroyed before it.
  TodoEditorFields fields;
  TodoEditorLoader loader{fields};
  QSignalSpy loaded{&loader, &TodoEditorLoader::taskLoaded};
  QSignalSpy failed{&loader, &TodoEditorLoader::taskFailed};
  QSignalSpy settled{&loader, &TodoEditorLoader::relationsSettled};
};

class TodoEditorLoaderTest : public ::testing::Test, protected TaskStatesScope {};

TEST_F(TodoEditorLoaderTest, AStoredTaskFillsTheFormOnceAndAMissingOneFails) {
  repository.stored[7] = storedTask(7, "Dentist");
  repository.relatedOf[7] = {storedTask(3, "Insurance")};
  LoadedForm stored;
  stored.loader.start(scope, 7);
  // The flag is up as soon as start returns, while the signals come later, so a caller can tell
  // that the relations are still on their way.
  EXPECT_TRUE(stored.loader.relationsLoading());
  EXPECT_EQ(stored.loaded.count(), 0) << "not before the next turn of the event loop";
  ASSERT_TRUE(waitUntil([&] { return stored.loaded.count() == 1 && stored.settled.count() == 1; }));
  EXPECT_EQ(stored.fields.title(), "Dentist");
  EXPECT_EQ(stored.fields.relatedIds(), (std::vector<std::int64_t>{3}));
  EXPECT_FALSE(stored.loader.relationsLoading());
  EXPECT_EQ(stored.failed.count(), 0);

  LoadedForm missing;
  missing.loader.start(scope, 9);
  ASSERT_TRUE(waitUntil([&] { return missing.failed.count() == 1; }));
  EXPECT_EQ(missing.loaded.count(), 0);
  EXPECT_EQ(missing.fields.title(), "");
}

TEST_F(TodoEditorLoaderTest, ADroppedTaskLeavesTheFormAsItIsButItsRelationsStillCome) {
  repository.stored[7] = storedTask(7, "Dentist");
  repository.relatedOf[7] = {storedTask(3, "Insurance")};
  LoadedForm form;
  form.loader.start(scope, 7);
  // Called before the event loop turns, so the task cannot have been delivered yet.
  form.loader.dropTask();
  ASSERT_TRUE(waitUntil([&] { return form.settled.count() == 1; }));
  // One more turn after the relations settled, to give a task signal that was wrongly still queued
  // the chance to show up in the counts.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.loaded.count() + form.failed.count(), 0);
  EXPECT_EQ(form.fields.title(), "");
  EXPECT_EQ(form.fields.relatedIds(), (std::vector<std::int64_t>{3}));
}

// The task and relation states are shared: forms loading at once each end with their own task and relations.
TEST_F(TodoEditorLoaderTest, FormsLoadingAtOnceEachGetTheirOwnTask) {
  repository.stored[7] = storedTask(7, "Dentist");
  repository.stored[8] = storedTask(8, "Plumber");
  repository.relatedOf[7] = {storedTask(3, "Insurance")};
  repository.relatedOf[8] = {storedTask(4, "Tools")};
  LoadedForm dentist;
  LoadedForm plumber;
  dentist.loader.start(scope, 7);
  // Both loads start before any event is processed, so they overlap and a mix-up of their results
  // would be seen.
  plumber.loader.start(scope, 8);
  ASSERT_TRUE(waitUntil([&] {
    return dentist.loaded.count() == 1 && plumber.loaded.count() == 1 && !dentist.loader.relationsLoading() &&
           !plumber.loader.relationsLoading();
  }));
  EXPECT_EQ(dentist.fields.title(), "Dentist");
  EXPECT_EQ(dentist.fields.relatedIds(), (std::vector<std::int64_t>{3}));
  EXPECT_EQ(plumber.fields.title(), "Plumber");
  EXPECT_EQ(plumber.fields.relatedIds(), (std::vector<std::int64_t>{4}));
}

// Each read of the relations settles once: read, they replace the form's (joined by what was picked after a
// failed read); failed, they stay unread until a read succeeds.
TEST_F(TodoEditorLoaderTest, UnreadRelationsStayUnreadUntilAReadBringsThemAndThePickedOnesJoin) {
  repository.stored[7] = storedTask(7, "Dentist");
  // Relation reads now stay open until the test answers or fails them, which lets it act while a
  // read is under way.
  repository.holdRelated = true;
  LoadedForm form;
  form.loader.start(scope, 7);
  ASSERT_TRUE(waitUntil([&] { return repository.relatedReads.size() == 1; }));
  struct Step {
    const char* name;
    std::vector<std::int64_t> picked;
    // No value makes the read fail. That differs from an empty list, which would be a successful
    // read of a task without relations.
    std::optional<std::vector<Todo>> answer;
    bool unread;
    std::vector<std::int64_t> relations;
  };
  const Step steps[] = {
      {"the first read fails", {}, std::nullopt, true, {}},
      {"another read fails, the picked task stays", {5}, std::nullopt, true, {5}},
      {"a read brings the stored ones, the picked one after them",
       {5},
       std::vector<Todo>{storedTask(3, "Insurance"), storedTask(5, "Pharmacy")},
       false,
       {3, 5}},
      {"a later read replaces what is picked", {4}, std::vector<Todo>{storedTask(3, "Insurance")}, false, {3}},
  };
  int reads = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The first step uses the read that start began; each later step asks for a new one.
    if (reads++ > 0) form.loader.rereadRelations();
    EXPECT_TRUE(form.loader.relationsLoading());
    // Picked while the read is open, so the answer meets it. After a failed read, a picked 5 joins
    // the stored {3, 5} as {3, 5}; once a read has succeeded, a picked 4 gives way to the stored
    // {3}.
    form.fields.setRelatedIds(step.picked);
    // Checked without a turn of the event loop: a reread reaches the repository at once, and
    // back() below is this step's read.
    ASSERT_EQ(repository.relatedReads.size(), std::size_t(reads));
    if (step.answer)
      repository.relatedReads.back().answer(*step.answer);
    else
      repository.relatedReads.back().fail("Failed to read relations");
    // A failed read settles too, so the count equals the number of reads so far whatever their
    // outcome.
    ASSERT_TRUE(waitUntil([&] { return form.settled.count() == reads; }));
    EXPECT_FALSE(form.loader.relationsLoading());
    EXPECT_EQ(form.loader.relationsUnread(), step.unread);
    EXPECT_EQ(form.fields.relatedIds(), step.relations);
  }
}

}  // namespace
}  // namespace vellora::test
