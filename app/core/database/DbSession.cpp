#include "core/database/DbSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/database/DatabaseFiles.h"
#include "core/database/Schema.h"
#include "core/database/SchemaMigrations.h"
#include "core/database/SearchIndex.h"
#include "core/database/SearchPattern.h"
#include "core/platform/HeapRetention.h"

namespace vellora {

namespace {

// How many virtual machine steps pass between two looks at a time limit's clock. SQLite looks only at the bottom
// of a loop (once a row), and a row can cost a single step that runs for long (a LIKE through a long text): a
// larger count would let a scan of a few hundred such rows never look at all. A row of a table scan takes
// several steps, so this looks about once a row; a scan of short rows takes about a tenth longer for it.
constexpr int kTimeLimitSteps = 8;

void appendQuoted(std::string& sql, std::string_view identifier) {
  sql += '"';
  sql += identifier;
  sql += '"';
}

void appendWhere(std::string& sql, std::string_view where) {
  if (where.empty()) return;
  sql += " WHERE ";
  sql += where;
}

}  // namespace

DbSession::DbSession(DatabaseConnection connection, Access access)
    : connection_(std::move(connection)), access_(access) {
  if (connection_.searchIndex()) {
    searchIndex_ = std::make_unique<SearchIndex>(*this, connection_.searchIndex(), access == Access::readWrite);
  }
}

DbSession::~DbSession() { closeHandle(); }

void DbSession::releaseMemory() {
  if (handle_ != nullptr) sqlite3_db_release_memory(handle_);
  // The rows this thread read went into its own heap.
  HeapRetention::returnThreadHeap();
}

void DbSession::closeHandle() {
  statements_.reset();
  if (handle_) sqlite3_close_v2(handle_);
  handle_ = nullptr;
}

sqlite3* DbSession::connection() {
  if (openFailure_) std::rethrow_exception(openFailure_);
  if (!handle_) open();
  return handle_;
}

StatementCache& DbSession::statements() {
  connection();
  return *statements_;
}

void DbSession::open() {
  const bool writer = access_ == Access::readWrite;
  try {
    if (!connection_.failure().isEmpty()) throw DatabaseError(connection_.failure().toStdString());
    const QString& path = connection_.path();
    if (writer) {
      ensureOwnerOnlyFolder(QFileInfo(path).absolutePath());
      ensureOwnerOnlyFile(path);
    }
    sqlite3* handle = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                        (writer ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      const std::string reason = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
      const int systemErrno = handle ? sqlite3_system_errno(handle) : 0;
      sqlite3_close_v2(handle);
      throw DatabaseError("Cannot open the database file " + path.toStdString() + ": " + reason, rc, systemErrno);
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, static_cast<int>(connection_.busyTimeout().count()));
    handle_ = handle;
    statements_ = std::make_unique<StatementCache>(handle);
    SearchPattern::registerFunction(handle);
    // A reader opens only after the writer has brought the file to the current version.
    if (!writer) return;

    int version = 0;
    try {
      version = query("PRAGMA user_version", {}, [](const ResultRow& row) {
                  return sqlite3_column_int(row.handle(), 0);
                }).at(0);
    } catch (const DatabaseError& e) {
      if (e.isBusy()) throw;
      // Typically "file is not a database": the file is left exactly as it is.
      throw DatabaseError("Cannot open the database file " + path.toStdString() + ": " + e.what(), e.code(),
                          e.systemErrno());
    }
    if (version == 0) {
      createSchema();
    } else if (version != schema::kVersion) {
      SchemaMigrations::upgrade(*this, version, connection_.upgradeStepHook());
    }
    watchTaskProjects();
    // Stored in the file, and only in a file known to be ours. Where the file system cannot share the log's
    // index the mode stays as it was, and every read then goes through this session.
    acceptsReaders_ = query("PRAGMA journal_mode = WAL", {}, [](const ResultRow& row) {
                        return row.get<QString>("journal_mode");
                      }).at(0) == QLatin1String("wal");
    if (searchIndex_) searchIndex_->openForWriting();
  } catch (const DatabaseError& error) {
    closeHandle();
    // Another program holding the file's lock goes away by itself: the next job opens again. A reader's
    // failure is never kept either, since the writer has shown the file to be good.
    if (error.isBusy()) throw;
    // Kept for the life of the session: every later statement fails with the same error, nothing is retried.
    if (writer) openFailure_ = std::current_exception();
    throw;
  } catch (...) {
    closeHandle();
    if (writer) openFailure_ = std::current_exception();
    throw;
  }
}

void DbSession::createSchema() {
  transaction([&] {
    for (const TableInfo* table : schema::kAllTables) execute(table->createStatement());
    execute("PRAGMA user_version = " + std::to_string(schema::kVersion));
  });
}

Statement DbSession::prepare(std::string_view sql, const SqlParams& params) {
  Statement statement = statements().prepare(sql);
  statement.bind(params);
  return statement;
}

Statement DbSession::prepareSelect(const TableInfo& table, const SelectQuery& query) {
  std::string sql = "SELECT " + table.selectList() + " FROM ";
  appendQuoted(sql, table.name);
  appendWhere(sql, query.where);
  if (!query.orderBy.empty()) {
    sql += " ORDER BY ";
    sql += query.orderBy;
  }
  if (!query.limit) return prepare(sql, query.params);
  sql += " LIMIT ?";
  SqlParams params = query.params;
  params.emplace_back(*query.limit);
  return prepare(sql, params);
}

std::optional<std::int64_t> DbSession::insertColumns(const TableInfo& table, const std::vector<ColumnValue>& columns,
                                                     bool orIgnore) {
  std::string sql = orIgnore ? "INSERT OR IGNORE INTO " : "INSERT INTO ";
  appendQuoted(sql, table.name);
  SqlParams params;
  if (columns.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    params.reserve(columns.size());
    std::string placeholders;
    sql += " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) {
        sql += ", ";
        placeholders += ", ";
      }
      appendQuoted(sql, columns[i].column);
      placeholders += '?';
      params.push_back(columns[i].value);
    }
    sql += ") VALUES (";
    sql += placeholders;
    sql += ')';
  }
  prepare(sql, params).run();
  written_.add(table);
  if (orIgnore && sqlite3_changes64(handle_) == 0) return std::nullopt;
  return sqlite3_last_insert_rowid(handle_);
}

std::int64_t DbSession::updateColumns(const TableInfo& table, const std::vector<ColumnValue>& columns,
                                      std::string_view where, const SqlParams& whereParams) {
  if (columns.empty()) return 0;
  std::string sql = "UPDATE ";
  appendQuoted(sql, table.name);
  sql += " SET ";
  SqlParams params;
  params.reserve(columns.size() + whereParams.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) sql += ", ";
    appendQuoted(sql, columns[i].column);
    sql += " = ?";
    params.push_back(columns[i].value);
  }
  appendWhere(sql, where);
  params.insert(params.end(), whereParams.begin(), whereParams.end());
  const std::int64_t changed = execute(sql, params);
  if (changed > 0) written_.add(table);
  return changed;
}

std::int64_t DbSession::removeRows(const TableInfo& table, std::string_view where, const SqlParams& params) {
  std::string sql = "DELETE FROM ";
  appendQuoted(sql, table.name);
  appendWhere(sql, where);
  const std::int64_t changed = execute(sql, params);
  if (changed > 0) written_.add(table);
  return changed;
}

std::int64_t DbSession::execute(std::string_view sql, const SqlParams& params) {
  prepare(sql, params).run();
  return sqlite3_changes64(handle_);
}

std::int64_t DbSession::lastInsertRowId() { return sqlite3_last_insert_rowid(connection()); }

void DbSession::startTimeLimit(std::chrono::milliseconds limit) {
  timeLimit_ = {std::chrono::steady_clock::now() + limit, false};
  // SQLite calls back at a loop's bottom once kTimeLimitSteps steps have passed; a non-zero answer interrupts
  // the statement.
  sqlite3_progress_handler(
      connection(), kTimeLimitSteps,
      [](void* context) -> int {
        auto* timeLimit = static_cast<TimeLimit*>(context);
        if (std::chrono::steady_clock::now() < timeLimit->deadline) return 0;
        timeLimit->expired = true;
        return 1;
      },
      &timeLimit_);
}

bool DbSession::endTimeLimit() {
  if (handle_) sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
  return std::exchange(timeLimit_.expired, false);
}

void DbSession::endQueryOnly() {
  if (handle_) sqlite3_exec(handle_, "PRAGMA query_only = 0", nullptr, nullptr, nullptr);
}

void DbSession::begin(WriteLock lock) {
  // Most writes read first (the rows they refer to), and in write-ahead mode a transaction that has read cannot
  // wait for another program's write lock: it fails at once. Taking the lock at the start waits the busy timeout
  // here instead, and the reads then see that program's commit.
  execute(lock == WriteLock::atStart ? "BEGIN IMMEDIATE" : "BEGIN");
  if (searchIndex_) notedBeforeTransaction_ = searchIndex_->notedWrites();
}

void DbSession::commit() {
  execute("COMMIT");
  // The index follows the tasks in a transaction of its own, once they are stored. In one transaction with them
  // it would not commit with them: in write-ahead mode each attached file commits by itself, so a failure of the
  // index's part (a full disk) could fail the COMMIT of tasks that were stored all the same. Here it only marks
  // the index for a rebuild, and the write stands.
  if (searchIndex_) searchIndex_->flush();
}

void DbSession::startJob() {
  if (searchIndex_ && handle_) searchIndex_->startJob();
}

void DbSession::endJob() {
  if (searchIndex_ && handle_) searchIndex_->flush();
}

bool DbSession::hasBackgroundWork() const { return searchIndex_ && handle_ && searchIndex_->hasBackgroundWork(); }

void DbSession::backgroundStep() {
  if (searchIndex_ && handle_) searchIndex_->backgroundStep();
}

void DbSession::beginRead() {
  connection();
  const bool index = searchIndex_ && searchIndex_->startRead();
  execute("BEGIN");
  // A read transaction takes its view of a file at its first read of it.
  (void)query("SELECT 1 FROM sqlite_schema LIMIT 1", {}, [](const ResultRow&) { return 0; });
  if (!index) return;
  try {
    (void)query("SELECT 1 FROM search_index.sqlite_schema LIMIT 1", {}, [](const ResultRow&) { return 0; });
  } catch (const DatabaseError&) {
    searchIndexFailed();
  }
}

bool DbSession::searchIndexReady() {
  // The writer attaches the index as it opens the file.
  connection();
  return searchIndex_ && searchIndex_->ready();
}

void DbSession::searchIndexFailed() {
  if (searchIndex_) searchIndex_->reportDamage();
}

void DbSession::rollbackAfterFailure() {
  // A failed COMMIT or an error SQLite already rolled back for leaves no transaction to end.
  if (handle_ && !sqlite3_get_autocommit(handle_)) sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
  // The tasks it wrote are as they were: the index need not write them again (on a full disk, it could not).
  if (searchIndex_) searchIndex_->forgetWritesSince(notedBeforeTransaction_);
}

TableSet DbSession::takeWrittenTables() { return std::exchange(written_, TableSet()); }

TaskProjects DbSession::takeWrittenTaskProjects() { return std::exchange(writtenTaskProjects_, TaskProjects()); }

void DbSession::watchTaskProjects() {
  // Temporary triggers belong to this connection alone: the file's schema stays as it is.
  const auto written = [](sqlite3_context* context, int, sqlite3_value** values) {
    auto& projects = *static_cast<TaskProjects*>(sqlite3_user_data(context));
    const std::int64_t project =
        sqlite3_value_type(values[0]) == SQLITE_NULL ? kNoProject : sqlite3_value_int64(values[0]);
    if (std::find(projects.begin(), projects.end(), project) == projects.end()) projects.push_back(project);
  };
  const int rc = sqlite3_create_function_v2(handle_, "vellora_task_written", 1, SQLITE_UTF8, &writtenTaskProjects_,
                                            written, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw DatabaseError(std::string("Cannot watch task writes: ") + sqlite3_errstr(rc), rc);
  execute(
      "CREATE TEMP TRIGGER IF NOT EXISTS task_inserted AFTER INSERT ON main.todos "
      "BEGIN SELECT vellora_task_written(NEW.project_id); END");
  execute(
      "CREATE TEMP TRIGGER IF NOT EXISTS task_updated AFTER UPDATE ON main.todos "
      "BEGIN SELECT vellora_task_written(OLD.project_id), vellora_task_written(NEW.project_id); END");
  execute(
      "CREATE TEMP TRIGGER IF NOT EXISTS task_deleted AFTER DELETE ON main.todos "
      "BEGIN SELECT vellora_task_written(OLD.project_id); END");
}

void DbSession::throwTooManyRows(const TableInfo& table) {
  throw DatabaseError("Expected at most one row of " + std::string(table.name) + " but found several");
}

void DbSession::throwNoRow(const TableInfo& table) {
  throw DatabaseError("Expected one row of " + std::string(table.name) + " but found none");
}

}  // namespace vellora
