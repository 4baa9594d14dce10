#include "core/database/SearchIndex.h"

#include <QFile>
#include <algorithm>
#include <iterator>
#include <limits>

#include "core/database/DatabaseFiles.h"
#include "core/database/DatabaseLogging.h"
#include "core/database/DbSession.h"

namespace vellora {

namespace {

// Stored in the index file's user_version: a file of another format is built anew.
constexpr int kFormat = 1;
// Tasks checked (and, where they differ, indexed) in one background step, and the characters of their texts: a
// step that builds this much takes a few tens of milliseconds, which is all a write may then wait. A step holds
// at least one task, however long.
constexpr int kStepTasks = 250;
constexpr int kStepCharacters = 100'000;
// A step of merging the index's parts writes about this many pages. A search looks its trigrams up in every
// part: an index built in steps, one part each, answers several times slower until its parts are merged.
constexpr std::int64_t kMergePages = 16;
// More tasks than this written in one go (clearing all data, a large import) are indexed again in the
// background instead of one by one inside the write.
constexpr std::size_t kMostTasksPerWrite = 1000;
// A file that fails again after this many fresh builds is left alone for the rest of the session.
constexpr int kMostRebuilds = 3;

constexpr const char* kSuffixes[] = {"", "-wal", "-shm", "-journal"};

void removeFiles(const QString& path) {
  for (const char* suffix : kSuffixes) QFile::remove(path + QLatin1String(suffix));
}

// Whether the index and its journals are files of ours, or missing. A link is never followed: SQLite would
// give whatever it points at the index's tables and journal mode.
bool ownFiles(const QString& path) {
  return std::all_of(std::begin(kSuffixes), std::end(kSuffixes),
                     [&](const char* suffix) { return isMissingOrOwnFile(path + QLatin1String(suffix)); });
}

}  // namespace

SearchIndex::SearchIndex(DbSession& session, std::shared_ptr<SearchIndexState> state, bool writer)
    : session_(session), state_(std::move(state)), writer_(writer) {}

void SearchIndex::openForWriting() {
  state_->ready = false;
  try {
    attach();
    const auto written = [](sqlite3_context* context, int, sqlite3_value** values) {
      static_cast<SearchIndex*>(sqlite3_user_data(context))->noteWritten(sqlite3_value_int64(values[0]));
    };
    const int rc = sqlite3_create_function_v2(session_.connection(), "vellora_task_text_written", 1, SQLITE_UTF8, this,
                                              written, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errstr(rc), rc);
    // Temporary triggers belong to this connection alone: the database's schema stays as it is.
    session_.execute(
        "CREATE TEMP TRIGGER IF NOT EXISTS task_text_inserted AFTER INSERT ON main.todos "
        "BEGIN SELECT vellora_task_text_written(NEW.id); END");
    session_.execute(
        "CREATE TEMP TRIGGER IF NOT EXISTS task_text_updated AFTER UPDATE OF id, title, description ON main.todos "
        "BEGIN SELECT vellora_task_text_written(OLD.id), vellora_task_text_written(NEW.id); END");
    session_.execute(
        "CREATE TEMP TRIGGER IF NOT EXISTS task_text_deleted AFTER DELETE ON main.todos "
        "BEGIN SELECT vellora_task_text_written(OLD.id); END");
    dataVersion_ = session_
                       .query("PRAGMA data_version", {},
                              [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; })
                       .at(0);
    startCheck();
  } catch (const std::exception& error) {
    fail("Opening", error);
    disable();
  }
}

void SearchIndex::attach() {
  if (!ownFiles(state_->path)) {
    qCWarning(lcDatabase).noquote() << "The search index" << state_->path
                                    << "is not a file of ours; it is removed and built anew";
    // Removing a link leaves its target as it was.
    removeFiles(state_->path);
    if (!ownFiles(state_->path)) throw DatabaseError("Cannot remove " + state_->path.toStdString());
  }
  try {
    ensureOwnerOnlyFile(state_->path);
    session_.execute("ATTACH ? AS search_index", {state_->path});
    attached_ = true;
    prepareFile();
  } catch (const DatabaseError& error) {
    // Another program holding the file is no reason to throw it away.
    if (error.isBusy()) throw;
    // Not a database, or not one we can use: it holds nothing that the database does not.
    replaceFile();
  }
}

void SearchIndex::prepareFile() {
  const auto text = [](const ResultRow& row) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row.handle(), 0)));
  };
  // Readers read beside the writer only in write-ahead-log mode; without it they would wait for each other.
  if (session_.query("PRAGMA search_index.journal_mode = WAL", {}, text).at(0) != QLatin1String("wal")) {
    throw DatabaseError("The search index cannot use write-ahead logging");
  }
  // A commit lost to a power cut leaves an index that the next opening's check repairs.
  session_.execute("PRAGMA search_index.synchronous = NORMAL");
  const int format = session_
                         .query("PRAGMA search_index.user_version", {},
                                [](const ResultRow& row) { return sqlite3_column_int(row.handle(), 0); })
                         .at(0);
  if (format != kFormat) createTables();
}

void SearchIndex::createTables() {
  session_.transaction([&] {
    session_.execute("DROP TABLE IF EXISTS search_index.todo_text");
    session_.execute("DROP TABLE IF EXISTS search_index.todo_text_rows");
    // The texts as indexed, which the index reads its content from and the check compares with the tasks.
    session_.execute(
        "CREATE TABLE search_index.todo_text_rows (id INTEGER PRIMARY KEY, title TEXT NOT NULL, description TEXT)");
    // Every run of three characters, case folded in every script, so a phrase of three or more finds the tasks
    // that hold it in either case.
    session_.execute(
        "CREATE VIRTUAL TABLE search_index.todo_text USING fts5(title, description, content='todo_text_rows', "
        "content_rowid='id', tokenize='trigram case_sensitive 0')");
    session_.execute("PRAGMA search_index.user_version = " + std::to_string(kFormat));
  });
}

void SearchIndex::replaceFile() {
  if (attached_) {
    attached_ = false;
    session_.execute("DETACH search_index");
  }
  removeFiles(state_->path);
  // Readers that have the old file attached must let it go, whether or not a new one takes its place.
  ++state_->generation;
  ensureOwnerOnlyFile(state_->path);
  session_.execute("ATTACH ? AS search_index", {state_->path});
  attached_ = true;
  prepareFile();
}

void SearchIndex::startJob() {
  if (!attached_) return;
  if (state_->damaged.exchange(false)) damaged_ = true;
  if (damaged_) {
    rebuild();
    return;
  }
  try {
    // Changes when another connection has committed to the database: ours read only, so another program
    // wrote, and the index may no longer match.
    const std::int64_t version =
        session_
            .query("PRAGMA data_version", {},
                   [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; })
            .at(0);
    if (dataVersion_ != version) startCheck();
    dataVersion_ = version;
  } catch (const std::exception& error) {
    fail("Checking", error);
  }
}

void SearchIndex::startCheck() {
  state_->ready = false;
  verifyFrom_ = std::numeric_limits<std::int64_t>::min();
}

void SearchIndex::flush() {
  if (written_.empty()) return;
  std::vector<std::int64_t> ids = std::exchange(written_, {});
  if (!attached_ || damaged_) return;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  // The rows of an index that must be checked anyway are written all the same: the check then finds them
  // equal, and the parts already checked stay current.
  try {
    session_.execute("SAVEPOINT search_index_sync");
    try {
      if (ids.size() > kMostTasksPerWrite) {
        // Before this job ends, and with it the wait of the reads placed after it.
        startCheck();
        session_.execute("INSERT INTO search_index.todo_text(todo_text) VALUES ('delete-all')");
        session_.execute("DELETE FROM search_index.todo_text_rows");
      } else {
        sync(ids);
      }
      session_.execute("RELEASE search_index_sync");
    } catch (...) {
      // The tasks are stored already; only the index's part goes.
      if (!sqlite3_get_autocommit(session_.connection())) {
        sqlite3_exec(session_.connection(), "ROLLBACK TO search_index_sync; RELEASE search_index_sync", nullptr,
                     nullptr, nullptr);
      }
      throw;
    }
  } catch (const std::exception& error) {
    fail("Updating", error);
    state_->ready = false;
    damaged_ = true;
  }
}

void SearchIndex::sync(const std::vector<std::int64_t>& ids) {
  const SqlParams list{idList(ids)};
  // An index of external content deletes a row by being told the text it indexed.
  session_.execute(
      "INSERT INTO search_index.todo_text(todo_text, rowid, title, description) "
      "SELECT 'delete', id, title, description FROM search_index.todo_text_rows "
      "WHERE id IN (SELECT value FROM json_each(?))",
      list);
  session_.execute("DELETE FROM search_index.todo_text_rows WHERE id IN (SELECT value FROM json_each(?))", list);
  session_.execute(
      "INSERT INTO search_index.todo_text_rows (id, title, description) "
      "SELECT id, title, description FROM main.todos WHERE id IN (SELECT value FROM json_each(?))",
      list);
  session_.execute(
      "INSERT INTO search_index.todo_text(rowid, title, description) "
      "SELECT id, title, description FROM search_index.todo_text_rows WHERE id IN (SELECT value FROM json_each(?))",
      list);
}

void SearchIndex::backgroundStep() {
  if (!attached_) return;
  if (damaged_) {
    rebuild();
    return;
  }
  if (!verifyFrom_) {
    if (merging_) mergeStep();
    return;
  }
  const std::int64_t from = *verifyFrom_;
  try {
    if (from == std::numeric_limits<std::int64_t>::min() && !indexHoldsItsRows()) {
      qCWarning(lcDatabase) << "The search index does not hold the texts it lists; it is built anew";
      state_->ready = false;
      damaged_ = true;
      return;
    }
    const std::optional<std::int64_t> end = session_.transaction(
        [&] {
          // The first task after the step: the first past its count, or whose texts before it fill the step.
          const std::vector<std::int64_t> ends = session_.query(
              "SELECT id FROM (SELECT id, row_number() OVER w AS n, "
              "sum(length(title) + ifnull(length(description), 0)) OVER w - length(title) - "
              "ifnull(length(description), 0) AS before FROM main.todos WHERE id >= ? WINDOW w AS (ORDER BY id)) "
              "WHERE n > ? OR before > ? LIMIT 1",
              {from, std::int64_t{kStepTasks}, std::int64_t{kStepCharacters}},
              [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; });
          const std::optional<std::int64_t> stepEnd =
              ends.empty() ? std::nullopt : std::optional<std::int64_t>(ends.front());
          // The tasks of the step whose text the index lacks or holds otherwise, and the index rows of tasks that
          // are gone.
          const std::vector<std::int64_t> differing = session_.query(
              "SELECT t.id FROM main.todos AS t LEFT JOIN search_index.todo_text_rows AS i ON i.id = t.id "
              "WHERE t.id >= ?1 AND (?2 IS NULL OR t.id < ?2) "
              "AND (i.id IS NULL OR i.title IS NOT t.title OR i.description IS NOT t.description) "
              "UNION ALL SELECT i.id FROM search_index.todo_text_rows AS i "
              "WHERE i.id >= ?1 AND (?2 IS NULL OR i.id < ?2) AND NOT EXISTS (SELECT 1 FROM main.todos WHERE id = "
              "i.id)",
              {from, stepEnd},
              [](const ResultRow& row) { return std::int64_t{sqlite3_column_int64(row.handle(), 0)}; });
          if (!differing.empty()) sync(differing);
          return stepEnd;
        },
        DbSession::WriteLock::atFirstWrite);
    verifyFrom_ = end;
    if (!end) {
      state_->ready = true;
      merging_ = true;
    }
  } catch (const DatabaseError& error) {
    // Another program's lock goes away by itself: the step runs again.
    if (error.isBusy()) return;
    fail("Checking", error);
    damaged_ = true;
  }
}

bool SearchIndex::indexHoldsItsRows() {
  // The steps of the check compare the texts the index lists with the tasks, not what FTS5 made of them: an index
  // emptied or missing rows while its list stayed would find nothing for them, on every start. FTS5 keeps a
  // size row for each text it indexed, so the two sets of ids must be equal, which a count and one lookup per
  // row show in milliseconds, where FTS5's own integrity check reads every token.
  return session_
      .query(
          "SELECT (SELECT count(*) FROM search_index.todo_text_rows) = "
          "(SELECT count(*) FROM search_index.todo_text_docsize) AND NOT EXISTS (SELECT 1 FROM "
          "search_index.todo_text_rows AS r WHERE NOT EXISTS (SELECT 1 FROM search_index.todo_text_docsize "
          "AS d WHERE d.id = r.id))",
          {}, [](const ResultRow& row) { return sqlite3_column_int(row.handle(), 0) != 0; })
      .at(0);
}

void SearchIndex::mergeStep() {
  try {
    sqlite3* connection = session_.connection();
    const int before = sqlite3_total_changes(connection);
    // A negative page count merges parts of every level, as 'optimize' does, a little at a time.
    session_.execute("INSERT INTO search_index.todo_text(todo_text, rank) VALUES ('merge', ?)", {-kMergePages});
    // FTS5 counts two changes or more when the step merged anything; less means the index is one part.
    merging_ = sqlite3_total_changes(connection) - before >= 2;
  } catch (const DatabaseError& error) {
    // Another program's lock goes away by itself: the step runs again.
    if (error.isBusy()) return;
    // The index still answers as it is, only slower.
    fail("Merging", error);
    merging_ = false;
  }
}

void SearchIndex::rebuild() {
  state_->ready = false;
  damaged_ = false;
  if (++rebuilds_ > kMostRebuilds) {
    disable();
    return;
  }
  try {
    try {
      createTables();
    } catch (const DatabaseError& error) {
      if (error.isBusy()) throw;
      // Too damaged even to drop its tables.
      replaceFile();
    }
    startCheck();
  } catch (const std::exception& error) {
    fail("Building", error);
    disable();
  }
}

void SearchIndex::disable() {
  state_->ready = false;
  // Readers let go of the file too: while any connection holds it, its space stays taken, which on a full disk
  // may be all the room there is.
  ++state_->generation;
  verifyFrom_.reset();
  if (!attached_) return;
  attached_ = false;
  try {
    session_.execute("DETACH search_index");
  } catch (const std::exception&) {
    // The statements that name it fail; none runs once it is not attached.
  }
}

void SearchIndex::fail(const char* what, const std::exception& error) {
  qCWarning(lcDatabase).noquote() << what
                                  << "the search index failed; searches read every task until it is built again:"
                                  << error.what();
}

bool SearchIndex::startRead() {
  readerReady_ = false;
  // A file the writer has replaced or given up goes at once, ready or not (see disable).
  if (attachedGeneration_ != 0 && attachedGeneration_ != state_->generation) {
    attachedGeneration_ = 0;
    try {
      session_.execute("DETACH search_index");
    } catch (const std::exception&) {
      return false;
    }
  }
  if (!state_->ready) return false;
  // Read after `ready`, which the writer sets only once the file in place is complete.
  const std::uint64_t generation = state_->generation;
  if (generation != attachedGeneration_) {
    try {
      if (attachedGeneration_ != 0) {
        attachedGeneration_ = 0;
        session_.execute("DETACH search_index");
      }
      session_.execute("ATTACH ? AS search_index", {state_->path});
      attachedGeneration_ = generation;
    } catch (const std::exception&) {
      return false;
    }
  }
  readerReady_ = true;
  return true;
}

bool SearchIndex::ready() const {
  if (!writer_) return readerReady_;
  // Not while the job has written tasks that the index has not taken yet.
  return attached_ && !damaged_ && !verifyFrom_ && written_.empty() && state_->ready;
}

void SearchIndex::reportDamage() {
  state_->ready = false;
  readerReady_ = false;
  if (writer_) {
    damaged_ = true;
  } else {
    state_->damaged = true;
  }
}

}  // namespace vellora
