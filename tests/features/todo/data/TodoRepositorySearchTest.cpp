#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <thread>

#include "TodoRepositoryFixture.h"

namespace vellora::test {
namespace {

// Readable and writable by its owner, by nobody else.
bool ownerOnly(const QString& path) {
  constexpr QFile::Permissions others =
      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  const QFile::Permissions p = QFile::permissions(path);
  return QFile::exists(path) && (p & QFile::ReadOwner) && (p & QFile::WriteOwner) && !(p & others);
}

// An SQL string literal of `text`.
std::string literal(const QString& text) {
  std::string out = "'";
  for (char c : text.toStdString()) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

class TodoRepositorySearchTest : public TodoRepositoryFixture {
 protected:
  void SetUp() override {
    addProject(1);
    const std::vector<std::pair<const char*, const char*>> tasks = {
        {"Buy milk", "from the shop"},                                     // 1
        {"Call MOM", nullptr},                                             // 2
        {"100% done", "a_b"},                                              // 3
        {"Shake", "Milkshake"},                                            // 4
        {"say \"hi\" OR bye", "NEAR(milk bread) title:milk ^start mil*"},  // 5
        {"Купить молоко", "Молоко и хлеб"},                                // 6
        {"Crème brûlée", "AÇÃO rápida"},                                   // 7
        {"отчёт", nullptr},                                                // 8
    };
    run([tasks](DbSession& s) {
      for (const auto& [title, description] : tasks) {
        TodosCompanion row = TodosCompanion::insert(QString::fromUtf8(title), local(5, 3, 9), local(5, 3, 10));
        if (description) row.description = QString::fromUtf8(description);
        row.projectId = 1;
        s.insert(Todos{}, row);
      }
    });
  }

  std::vector<std::int64_t> search(const QString& text, std::optional<std::int64_t> projectId = std::nullopt) {
    return idsOf(await(repo().getAllTodos({.search = text, .projectId = projectId})));
  }

  // What SQLite's LIKE finds, as the search did before it folded case in every script.
  std::vector<std::int64_t> likeFinds(const QString& text) {
    std::vector<std::int64_t> ids;
    const std::string pattern = literal(QLatin1Char('%') + text + QLatin1Char('%'));
    for (const std::string& id : rows("SELECT id FROM todos WHERE title LIKE " + pattern + " OR description LIKE " +
                                      pattern + " ORDER BY id")) {
      ids.push_back(std::stoll(id));
    }
    return ids;
  }

  // The texts the index holds, and the ones it should hold.
  std::vector<std::string> indexedTexts() {
    RawDatabase index(indexPath());
    return index.rows("SELECT id, title, description FROM todo_text_rows ORDER BY id");
  }
  void removeIndexFiles() {
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(indexPath() + QLatin1String(suffix));
  }
  static QByteArray fileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::vector<std::string> taskTexts() { return rows("SELECT id, title, description FROM todos ORDER BY id"); }
};

TEST_F(TodoRepositorySearchTest, AnswersAsLikeForBasicLatinAndIgnoresCaseInEveryScript) {
  const char* const latin[] = {
      "milk",
      "MILK",
      "Milk%shake",
      "m_lk",
      "1_0",
      "100%",
      "B%k",
      " milk",
      "mom",
      "shop",
      "a_b",
      "xyz",
      "ilk sh",
      "%",
      "_",
      "__",
      "'; DELETE FROM todos; --",
      "\"hi\"",
      "hi\" OR \"bye",
      "OR",
      "NEAR(milk",
      "NEAR(milk bread)",
      "title:milk",
      "^start",
      "mil*",
      "*",
      "\"",
      "milk bread",
      "say%OR%bye",
  };
  const struct {
    const char* search;
    std::vector<std::int64_t> found;
  } otherScripts[] = {
      {"МОЛОКО", {6}}, {"молоко", {6}}, {"ОТЧЁТ", {8}}, {"отчет", {}}, {"CRÈME", {7}},
      {"ação", {7}},   {"м_л", {6}},    {"ХЛЕБ", {6}},  {"БРЮЛЕ", {}}, {"BRÛLÉE", {7}},
  };
  const auto expectAnswers = [&](const char* state) {
    for (const char* text : latin) {
      EXPECT_EQ(search(QString::fromUtf8(text)), likeFinds(QString::fromUtf8(text))) << state << ": " << text;
    }
    for (const auto& c : otherScripts)
      EXPECT_EQ(search(QString::fromUtf8(c.search)), c.found) << state << ": " << c.search;
  };
  awaitIndex();
  expectAnswers("through the index");
  reopen(connection().withoutSearchIndex());
  expectAnswers("reading every task");
}

TEST_F(TodoRepositorySearchTest, IndexedSearchesTakeTheIndexAndSurviveItsDamage) {
  awaitIndex();
  // Behind the repository's back, the index forgets task 1: a search the index answers no longer finds it,
  // while one without a run of three letters reads every task and still does.
  run([](DbSession& s) {
    s.execute(
        "INSERT INTO search_index.todo_text(todo_text, rowid, title, description) "
        "SELECT 'delete', id, title, description FROM search_index.todo_text_rows WHERE id = 1");
  });
  EXPECT_EQ(search("milk"), (std::vector<std::int64_t>{4, 5}));
  EXPECT_EQ(search("m_lk"), (std::vector<std::int64_t>{1, 4, 5}));

  // An index the lookup cannot read: the search reads every task instead, and the index is built anew.
  run([](DbSession& s) { s.execute("DROP TABLE search_index.todo_text"); });
  EXPECT_EQ(search("milk"), (std::vector<std::int64_t>{1, 4, 5}));
  awaitIndex();
  EXPECT_EQ(search("milk"), (std::vector<std::int64_t>{1, 4, 5}));
  EXPECT_EQ(indexedTexts(), taskTexts());
}

TEST_F(TodoRepositorySearchTest, EveryWriteKeepsTheIndexCurrent) {
  awaitIndex();
  const Todo created = create(newTask("Buy oat milk"));
  EXPECT_EQ(search("oat milk"), std::vector<std::int64_t>{created.id}) << "create";

  UpdateTodoParams update = UpdateTodoParams::fromTodo(created);
  update.title = QStringLiteral("Buy rye bread");
  update.description = QStringLiteral("Чёрный хлеб");
  write(repo().updateTodoById(update));
  EXPECT_TRUE(search("oat milk").empty()) << "update: the old text is gone";
  EXPECT_EQ(search("ЧЁРНЫЙ"), std::vector<std::int64_t>{created.id}) << "update: the new description";

  write(repo().deleteTodoById(created.id));
  EXPECT_TRUE(search("rye bread").empty()) << "delete";
  EXPECT_EQ(indexedTexts(), taskTexts());
  EXPECT_TRUE(indexReady()) << "a write of a few tasks keeps the index usable";

  // More tasks in one job than a write indexes in place: indexed in the background, read meanwhile.
  run([](DbSession& s) {
    for (int i = 0; i < 1001; ++i) {
      TodosCompanion row = TodosCompanion::insert(QStringLiteral("bulk %1").arg(i), local(5, 3, 9), local(5, 3, 10));
      row.projectId = 1;
      s.insert(Todos{}, row);
    }
  });
  EXPECT_EQ(search("bulk 1000").size(), 1u);
  awaitIndex();
  EXPECT_EQ(search("bulk 100").size(), 2u);
  EXPECT_EQ(search("bulk").size(), 1001u) << "more tasks than the index looks up one by one";
  EXPECT_EQ(indexedTexts(), taskTexts());
  // Built in steps, a part each, the index is then merged into one while the worker has nothing to do: a merge
  // of our own finds nothing left (FTS5 counts two changes or more when it merged anything).
  EXPECT_TRUE(pollUntil([this] { return !run([](DbSession& s) { return s.hasBackgroundWork(); }); }));
  const std::int64_t mergeChanges = run([](DbSession& s) {
    const auto changes = [&s] {
      return s
          .query("SELECT total_changes()", {},
                 [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; })
          .at(0);
    };
    const std::int64_t before = changes();
    s.execute("INSERT INTO search_index.todo_text(todo_text, rank) VALUES ('merge', -100000)");
    return changes() - before;
  });
  EXPECT_LT(mergeChanges, 2) << "the index was left in the parts it was built in";

  await(db().resetDb());
  EXPECT_TRUE(search("milk").empty()) << "clearing all data";
  awaitIndex();
  EXPECT_TRUE(indexedTexts().empty());
}

TEST_F(TodoRepositorySearchTest, AnIndexThatNoLongerMatchesIsRepairedWhileSearchesAnswer) {
  awaitIndex();
  closeDatabase();
  // Another program's database, which a link in the index's place must not turn into an index.
  const QString other = QFileInfo(path()).dir().filePath(QStringLiteral("other.sqlite"));
  {
    RawDatabase database(other);
    database.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('bread and milk')");
  }
  const QByteArray otherBytes = fileBytes(other);
  const struct {
    const char* name;
    std::function<void()> happen;
  } cases[] = {
      {"another program changed tasks",
       [&] {
         raw().exec("UPDATE todos SET title = 'Buy bread' WHERE id = 1");
         raw().exec("DELETE FROM todos WHERE id = 2");
         raw().exec(
             "INSERT INTO todos (title, description, started_at, completed_at, project_id) "
             "SELECT 'Call mom again', NULL, started_at, completed_at, 1 FROM todos WHERE id = 3");
       }},
      {"the index file is gone", [&] { QFile::remove(indexPath()); }},
      {"the index file is not a database",
       [&] {
         removeIndexFiles();
         QFile file(indexPath());
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         file.write(QByteArray(8192, 'x'));
       }},
      // The texts it lists stay while FTS5 has forgotten what it made of them: the comparison of the texts
      // with the tasks finds nothing to mend.
      {"the index forgot every text",
       [&] { RawDatabase(indexPath()).exec("INSERT INTO todo_text(todo_text) VALUES ('delete-all')"); }},
      {"the index forgot one text",
       [&] {
         RawDatabase(indexPath())
             .exec(
                 "INSERT INTO todo_text(todo_text, rowid, title, description) "
                 "SELECT 'delete', id, title, description FROM todo_text_rows WHERE id = 1");
       }},
      {"the index file is a link to another database",
       [&] {
         removeIndexFiles();
         ASSERT_TRUE(QFile::link(other, indexPath()));
       }},
      {"the index file is a link to nowhere",
       [&] {
         removeIndexFiles();
         ASSERT_TRUE(QFile::link(other + QStringLiteral(".missing"), indexPath()));
       }},
  };
  for (const auto& c : cases) {
    c.happen();
    reopen(connection());
    EXPECT_EQ(search("bread"), likeFinds("bread")) << c.name << ": before the repair";
    EXPECT_EQ(search("mom"), likeFinds("mom")) << c.name << ": before the repair";
    awaitIndex();
    EXPECT_EQ(search("bread"), likeFinds("bread")) << c.name;
    EXPECT_EQ(search("mom"), likeFinds("mom")) << c.name;
    EXPECT_EQ(indexedTexts(), taskTexts()) << c.name;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      EXPECT_TRUE(ownerOnly(indexPath() + QLatin1String(suffix))) << c.name << ": " << suffix;
    }
    EXPECT_FALSE(QFileInfo(indexPath()).isSymLink()) << c.name;
    closeDatabase();
  }
  EXPECT_EQ(fileBytes(other), otherBytes) << "the other database was written through the link";
  EXPECT_FALSE(QFile::exists(other + QStringLiteral(".missing")));
}

TEST_F(TodoRepositorySearchTest, AWriteOfAnotherProgramWhileOpenIsCaughtUp) {
  awaitIndex();
  raw().exec("UPDATE todos SET description = 'oat milk' WHERE id = 2");
  // The next job of the worker's (a write, a plain list, a watch's load) sees that the database changed
  // under it, and searches read every task until the index has caught up.
  run([](DbSession&) {});
  EXPECT_EQ(search("oat milk"), std::vector<std::int64_t>{2});
  awaitIndex();
  EXPECT_EQ(search("oat milk"), std::vector<std::int64_t>{2});
  EXPECT_EQ(indexedTexts(), taskTexts());
}

}  // namespace
}  // namespace vellora::test
