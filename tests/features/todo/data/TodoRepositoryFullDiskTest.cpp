#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <latch>

#include "DebugLog.h"
#include "FullDiskVfs.h"
#include "TodoRepositoryFixture.h"

namespace vellora::test {
namespace {

using Lines = std::vector<std::string>;

// One write of the task repository, and the tasks ("id title status position") as it leaves them when stored.
struct WritePath {
  const char* name;
  std::function<QFuture<void>(TodoRepository&)> write;
  Lines stored;
  // Whether it writes the index: a move changes no text.
  bool writesIndex = true;
};

// Where the disk fills up: under the tasks' file or the index's, before the write's first byte or half-way
// through the first page it writes.
struct FullFile {
  const char* name;
  bool index;
  std::int64_t bytesLeft;
};

struct FullDiskCase {
  WritePath path;
  FullFile full;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.path.name << " with a full " << c.full.name; }

CreateTodoParams task(const char* title) {
  CreateTodoParams params = newTask(title);
  params.description = QStringLiteral("notes of %1").arg(QString::fromUtf8(title));
  params.statusId = 1;
  return params;
}

const Lines kBefore = {"1 Alpha draft 1 0", "2 Bravo draft 1 0", "3 Charlie 1 0"};

const WritePath kWritePaths[] = {
    {"Create",
     [](TodoRepository& r) { return r.createTodo(task("Delta draft")).then([](const Todo&) {}); },
     {"1 Alpha draft 1 0", "2 Bravo draft 1 0", "3 Charlie 1 0", "4 Delta draft 1 0"}},
    {"Update",
     [](TodoRepository& r) {
       return r.updateTodoById({.id = 2,
                                .title = QStringLiteral("Bravo final"),
                                .startedAt = local(5, 3, 9),
                                .completedAt = local(5, 3, 10),
                                .statusId = 1});
     },
     {"1 Alpha draft 1 0", "2 Bravo final 1 0", "3 Charlie 1 0"}},
    {"Batch",
     [](TodoRepository& r) {
       return r.createTodos({task("Echo draft"), task("Foxtrot")}).then([](const std::vector<Todo>&) {});
     },
     {"1 Alpha draft 1 0", "2 Bravo draft 1 0", "3 Charlie 1 0", "4 Echo draft 1 0", "5 Foxtrot 1 0"}},
    {"Delete",
     [](TodoRepository& r) {
       return r.deleteTodosByIds({1, 3});
     },
     {"2 Bravo draft 1 0"}},
    {"MoveOnTheBoard",
     [](TodoRepository& r) {
       return r.moveTodos(2, {3, 1});
     },
     {"1 Alpha draft 2 1", "2 Bravo draft 1 0", "3 Charlie 2 0"},
     false},
};

const FullFile kFullFiles[] = {
    {"TasksFile", false, 0},
    {"TasksFileTornPage", false, 100},
    {"IndexFile", true, 0},
    {"IndexFileTornPage", true, 100},
};

std::vector<FullDiskCase> allCases() {
  std::vector<FullDiskCase> cases;
  for (const WritePath& path : kWritePaths) {
    for (const FullFile& full : kFullFiles) cases.push_back({path, full});
  }
  return cases;
}

// The SQLite code a write failed with (0 when it succeeded, -1 for a failure of another kind).
int failureCode(QFuture<void> future) {
  try {
    await(std::move(future));
  } catch (const DatabaseError& error) {
    return error.code() & 0xff;
  } catch (const std::exception&) {
    return -1;
  }
  return 0;
}

// The tasks' file answers every write: a write is answered as done exactly when the tasks' file holds it, and
// a refused one leaves nothing there. The search index follows after: a failure of its part marks it for a
// rebuild, and searches agree with the tasks again once it is rebuilt.
class TodoRepositoryFullDiskTest : public TodoRepositoryFixture, public ::testing::WithParamInterface<FullDiskCase> {
 protected:
  // Runs one read on every reader at once: each waits there until all have begun.
  void readOnEveryReader() {
    std::latch begun(DatabaseReaderPool::kReaders);
    QList<QFuture<int>> reads;
    for (std::size_t i = 0; i < DatabaseReaderPool::kReaders; ++i) {
      reads.append(db().read([&begun](DbSession&) {
        begun.arrive_and_wait();
        return 0;
      }));
    }
    for (const auto& read : reads) await(read);
  }
  // The files of this process that are open but gone from the folder, and so still take their space.
  static Lines openButDeleted() {
    Lines files;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& name : descriptors.entryList(QDir::Files | QDir::System)) {
      const QString target = QFile::symLinkTarget(descriptors.filePath(name));
      if (target.endsWith(QLatin1String(" (deleted)"))) files.push_back(target.toStdString());
    }
    return files;
  }

  void SetUp() override {
    disk_ = &FullDiskVfs::installed();
    addProject(1);
    for (const char* title : {"Alpha draft", "Bravo draft", "Charlie"}) create(task(title));
    awaitIndex();
    // The index's own upkeep (merging its parts) is done, so that the write under test is the next to write.
    ASSERT_TRUE(pollUntil([this] { return run([](DbSession& s) { return !s.hasBackgroundWork(); }); }));
    events.clear();
  }
  void TearDown() override { disk_->freeSpace(); }

  Lines tasks() {
    return rows("SELECT id || ' ' || title || ' ' || status_id || ' ' || position FROM todos ORDER BY id");
  }
  // The ids of the tasks whose texts hold `text`, as LIKE over the tasks' file finds them.
  std::vector<std::int64_t> likeFinds(const char* text) {
    std::vector<std::int64_t> ids;
    for (const std::string& id : rows(std::string("SELECT id FROM todos WHERE title LIKE '%") + text +
                                      "%' OR description LIKE '%" + text + "%' ORDER BY id")) {
      ids.push_back(std::stoll(id));
    }
    return ids;
  }
  // The same as the index file's own FTS table finds them.
  std::vector<std::int64_t> indexFinds(const char* text) {
    RawDatabase index(indexPath());
    std::vector<std::int64_t> ids;
    for (const std::string& id : index.rows(std::string("SELECT rowid FROM todo_text WHERE todo_text MATCH '\"") +
                                            text + "\"' ORDER BY rowid")) {
      ids.push_back(std::stoll(id));
    }
    return ids;
  }

  FullDiskVfs* disk_ = nullptr;
};

TEST_P(TodoRepositoryFullDiskTest, TheAnswerFollowsTheTasksFile) {
  const auto& [path, full] = GetParam();
  DebugLog log;
  // One write meets the full disk; then there is room again, as when the user has freed some.
  disk_->fillUp(full.index ? indexPath() : this->path(), full.bytesLeft, 1);
  const int code = failureCode(path.write(repo()));
  deliverEvents();
  const bool metFullDisk = !full.index || path.writesIndex;
  ASSERT_EQ(disk_->refusedWrites(), metFullDisk ? 1 : 0);

  if (full.index) {
    EXPECT_EQ(code, 0) << "a write the tasks' file holds is answered as done";
    EXPECT_EQ(tasks(), path.stored);
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(log.lines().filter(QStringLiteral("search index failed")).size() > 0, metFullDisk)
        << "the index's failure is logged and marks it for a rebuild";
  } else {
    EXPECT_EQ(code, SQLITE_FULL) << "the refusal says the disk is full";
    EXPECT_EQ(tasks(), kBefore) << "a refused write leaves nothing of itself";
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.lines().filter(QStringLiteral("search index failed")).isEmpty())
        << "a refused write costs the index nothing";
  }

  awaitIndex();
  for (const char* text : {"draft", "final", "Alpha", "Charlie", "notes of", "Echo", "Foxtrot"}) {
    EXPECT_EQ(idsOf(await(repo().getAllTodos({.search = QString::fromUtf8(text)}))), likeFinds(text)) << text;
    EXPECT_EQ(indexFinds(text), likeFinds(text)) << "the index holds " << text << " as the tasks do";
  }
}

// An index that cannot be built again on a full disk is given up, and every connection lets go of its file, so
// that its space goes back to the disk for the tasks.
TEST_F(TodoRepositoryFullDiskTest, AnIndexGivenUpOnAFullDiskHoldsNoSpace) {
  readOnEveryReader();
  ASSERT_EQ(openButDeleted(), Lines());
  DebugLog log;
  disk_->fillUp(indexPath());
  create(task("Delta draft"));
  ASSERT_TRUE(pollUntil([this] { return run([](DbSession& s) { return !s.hasBackgroundWork(); }); }));
  ASSERT_FALSE(log.lines().filter(QStringLiteral("Building the search index failed")).isEmpty());

  readOnEveryReader();
  EXPECT_EQ(openButDeleted(), Lines());
  EXPECT_EQ(idsOf(await(repo().getAllTodos({.search = QStringLiteral("draft")}))), likeFinds("draft"));
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, TodoRepositoryFullDiskTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<FullDiskCase>& param) {
                           return std::string(param.param.path.name) + "_" + param.param.full.name;
                         });

}  // namespace
}  // namespace vellora::test
