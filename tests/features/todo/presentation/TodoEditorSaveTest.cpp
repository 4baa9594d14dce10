/*
 * Drives the save of the task form against a scripted repository and counts its two outcomes,
 * written and failed. One test covers creating a task, the other updating a stored one. For an
 * update, the loader's read of the relations and the save's request are interleaved in different
 * orders, with the repository holding each read until the test ends it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "EditorStoredTask.h"
#include "TestHelpers.h"
#include "fakes/TaskStatesScope.h"
#include "features/todo/presentation/TodoEditorFields.h"
#include "features/todo/presentation/TodoEditorLoader.h"
#include "features/todo/presentation/TodoEditorSave.h"

namespace vellora::test {
namespace {

// The write of a form over the shared task states of a scripted repository, with project 1 active.
class TodoEditorSaveTest : public ::testing::Test, protected TaskStatesScope {
 protected:
  // The project must be active before a save, since a new task takes its project from there, and
  // the save is bound to the scope before its first request.
  void SetUp() override {
    await(activeProject->setActiveProject(home));
    repository.stored[7] = storedTask(7, "Dentist");
    save.bind(scope);
  }

  // Declaration order matters: the loader and the save are built on the fields, and the spies on
  // the save.
  TodoEditorFields fields;
  TodoEditorLoader loader{fields};
  TodoEditorSave save{fields, loader};
  QSignalSpy written{&save, &TodoEditorSave::written};
  QSignalSpy failed{&save, &TodoEditorSave::failed};
};

TEST_F(TodoEditorSaveTest, ANewTaskJoinsTheActiveProjectAndAFailedWriteSaysSo) {
  fields.setTitle("Call Anna");
  // An id of 0 asks for a new task, while a stored task is saved under its own id.
  save.request(0);
  QCoreApplication::processEvents();
  ASSERT_EQ(repository.created.size(), 1u);
  EXPECT_EQ(repository.created[0], fields.createParams(home.id));
  EXPECT_EQ(written.count(), 1);

  repository.writeError = "Failed to create todo";
  save.request(0);
  QCoreApplication::processEvents();
  // The spies count over the whole test, so written staying at 1 shows that the second request
  // added none.
  EXPECT_EQ(written.count(), 1);
  EXPECT_EQ(failed.count(), 1);
}

// A save of an existing task while its relations are read: it writes once they are in, with them, and never
// without them.
TEST_F(TodoEditorSaveTest, ASaveWaitsForTheRelationsAndNeverWritesWithoutThem) {
  enum class Read { Answered, Failed, NotYet };
  struct Case {
    const char* name;
    Read before;  // how the read started with the form ended before the save
    Read after;   // how the read the save waits for ends
    bool cancelled;
    bool writes;
    std::vector<std::int64_t> relations;
  };
  // With relation 3 stored and 5 picked after a failed read, the repeated read gives {3, 5}, so
  // the pick neither replaces 3 nor gets lost.
  const Case cases[] = {
      {"read before: written at once", Read::Answered, Read::NotYet, false, true, {3}},
      {"still reading: written once they are in", Read::NotYet, Read::Answered, false, true, {3}},
      {"still reading, then unreadable: fails", Read::NotYet, Read::Failed, false, false, {}},
      {"unread: read again, the picked one joins", Read::Failed, Read::Answered, false, true, {3, 5}},
      {"unread, and again: fails", Read::Failed, Read::Failed, false, false, {}},
      {"the task went while waiting: nothing", Read::NotYet, Read::Answered, true, false, {}},
  };
  repository.holdRelated = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The repository outlives each case, so its records are cleared for the counts below to belong
    // to this case alone.
    repository.updated.clear();
    repository.relatedReads.clear();
    TodoEditorFields form;
    TodoEditorLoader reader{form};
    TodoEditorSave writer{form, reader};
    writer.bind(scope);
    QSignalSpy done(&writer, &TodoEditorSave::written);
    QSignalSpy refused(&writer, &TodoEditorSave::failed);
    reader.start(scope, 7);
    ASSERT_TRUE(waitUntil([&] { return repository.relatedReads.size() == 1 && form.title() == "Dentist"; }));
    if (c.before == Read::Answered) repository.relatedReads.back().answer({storedTask(3, "Insurance")});
    if (c.before == Read::Failed) repository.relatedReads.back().fail("Failed to read relations");
    QCoreApplication::processEvents();
    if (c.before == Read::Failed) form.setRelatedIds({5});

    writer.request(7);
    if (c.cancelled) writer.cancel();
    QCoreApplication::processEvents();
    // The read ended here is the latest one: the form's own if it was still pending, or the one
    // the save started after a failure.
    if (c.after != Read::NotYet) {
      ASSERT_FALSE(repository.relatedReads.empty());
      EXPECT_TRUE(repository.updated.empty()) << "nothing written before the relations are in";
      if (c.after == Read::Answered)
        repository.relatedReads.back().answer({storedTask(3, "Insurance")});
      else
        repository.relatedReads.back().fail("Failed to read relations");
      QCoreApplication::processEvents();
    }
    ASSERT_EQ(repository.updated.size(), c.writes ? 1u : 0u);
    EXPECT_EQ(done.count(), c.writes ? 1 : 0);
    // A cancelled save reports neither outcome, even though its read is answered afterwards.
    EXPECT_EQ(refused.count(), !c.writes && !c.cancelled ? 1 : 0);
    if (c.writes) {
      EXPECT_EQ(repository.updated[0].id, 7);
      EXPECT_EQ(repository.updated[0].relatedTodoIds, c.relations);
    }
  }
}

}  // namespace
}  // namespace vellora::test
