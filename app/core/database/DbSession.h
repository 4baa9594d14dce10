#pragma once

#include <array>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/database/DatabaseConnection.h"
#include "core/database/ResultRow.h"
#include "core/database/RowCodec.h"
#include "core/database/Statement.h"

namespace vellora {

class SearchIndex;

// The condition, ordering and limit of a select from one table. `where` and `orderBy` are SQL written by the
// calling code, with `?` for every value; values go in `params`, never into the text.
struct SelectQuery {
  std::string where = {};
  SqlParams params = {};
  std::string orderBy = {};
  std::optional<std::int64_t> limit = {};
};

// The database as seen by code that runs on the database worker, where every job gets the one session, or on a
// reader, where every read gets that reader's session; either calls it synchronously. The typed writes validate
// first and record which tables they changed; custom statements (`execute`) record nothing. All methods throw
// DatabaseError (or InvalidDataError) on failure.
class DbSession {
 public:
  // A read-write session is the one writer: it creates or upgrades the file and turns on write-ahead logging.
  // A read-only session is a reader beside it, opened only once the writer has done that.
  enum class Access { readWrite, readOnly };

  explicit DbSession(DatabaseConnection connection, Access access = Access::readWrite);
  DbSession(const DbSession&) = delete;
  DbSession& operator=(const DbSession&) = delete;
  ~DbSession();

  // Inserts the present cells (absent columns take their defaults); returns the new row's id.
  template <class R>
  std::int64_t insert(Table<R>, const typename Table<R>::Companion& row) {
    validate(row, true);
    return *insertColumns(Table<R>::info(), columnsToWrite(row), false);
  }

  // INSERT OR IGNORE: the new row's id, or empty when a conflicting row kept it out. Counts as a write to the
  // table either way.
  template <class R>
  std::optional<std::int64_t> insertOrIgnore(Table<R>, const typename Table<R>::Companion& row) {
    validate(row, true);
    return insertColumns(Table<R>::info(), columnsToWrite(row), true);
  }

  // Sets the present cells on every row matching `where` (all rows when it is empty); returns the number of rows
  // changed. A partial row without present cells sends nothing and returns 0.
  template <class R>
  std::int64_t update(Table<R>, const typename Table<R>::Companion& row, std::string_view where,
                      const SqlParams& params = {}) {
    validate(row, false);
    return updateColumns(Table<R>::info(), columnsToWrite(row), where, params);
  }

  // Deletes the rows matching `where` (all rows when it is empty); returns the number deleted.
  template <class R>
  std::int64_t remove(Table<R>, std::string_view where, const SqlParams& params = {}) {
    return removeRows(Table<R>::info(), where, params);
  }
  std::int64_t removeRows(const TableInfo& table, std::string_view where, const SqlParams& params);

  template <class R>
  std::vector<R> select(Table<R>, const SelectQuery& query = {}) {
    Statement statement = prepareSelect(Table<R>::info(), query);
    static constexpr auto identity = identityIndices<codec::fieldCount<R>>();
    std::vector<R> rows;
    while (statement.step()) rows.push_back(readRow<R>(statement.handle(), identity.data()));
    return rows;
  }

  // The one matching row, or empty; more than one matching row throws.
  template <class R>
  std::optional<R> selectSingleOrNull(Table<R> table, const SelectQuery& query) {
    std::vector<R> rows = select(table, query);
    if (rows.size() > 1) throwTooManyRows(Table<R>::info());
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }

  // Exactly one matching row; none or several throw.
  template <class R>
  R selectSingle(Table<R> table, const SelectQuery& query) {
    std::optional<R> row = selectSingleOrNull(table, query);
    if (!row) throwNoRow(Table<R>::info());
    return std::move(*row);
  }

  // A custom query (joins, aggregates): `mapRow(const ResultRow&)` turns each result row into a value.
  template <class F>
  auto query(std::string_view sql, const SqlParams& params, F&& mapRow) {
    using T = std::invoke_result_t<F&, const ResultRow&>;
    Statement statement = prepare(sql, params);
    ColumnLookup lookup(statement.handle());
    const ResultRow row(statement.handle(), lookup);
    std::vector<T> out;
    while (statement.step()) out.push_back(mapRow(row));
    return out;
  }

  // A custom statement; returns the number of rows it changed. Notifies no watch.
  std::int64_t execute(std::string_view sql, const SqlParams& params = {});
  [[nodiscard]] std::int64_t lastInsertRowId();

  // How a transaction takes the file's write lock: at its start (waiting the busy timeout for another program),
  // or at its first write, for background work that mostly only reads and simply runs again when it is busy.
  enum class WriteLock { atStart, atFirstWrite };

  // Runs `body` between BEGIN and COMMIT; anything it throws rolls back and is rethrown.
  template <class F>
  auto transaction(F&& body, WriteLock lock = WriteLock::atStart) -> std::invoke_result_t<F&> {
    begin(lock);
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        body();
        commit();
      } else {
        auto result = body();
        commit();
        return result;
      }
    } catch (...) {
      rollbackAfterFailure();
      throw;
    }
  }

  // Runs `body` with every write refused as a read-only session refuses it ("attempt to write a readonly
  // database"), so that a read behaves alike on the writer and on a reader.
  template <class F>
  auto readOnly(F&& body) -> std::invoke_result_t<F&> {
    if (access_ == Access::readOnly) return body();
    execute("PRAGMA query_only = 1");
    struct WritesAgain {
      DbSession& session;
      ~WritesAgain() { session.endQueryOnly(); }
    } writesAgain{*this};
    return body();
  }

  // Runs `body` with every statement in it stopped once `limit` has passed since the start; the stopped
  // statement throws DatabaseError with `message`. Bounds the reads whose cost an outside caller chooses (a
  // search through long texts), so that none holds the worker for long.
  template <class F>
  auto withTimeLimit(std::chrono::milliseconds limit, const std::string& message, F&& body)
      -> std::invoke_result_t<F&> {
    startTimeLimit(limit);
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        body();
        endTimeLimit();
      } else {
        auto result = body();
        endTimeLimit();
        return result;
      }
    } catch (const DatabaseError& error) {
      const bool stopped = endTimeLimit();
      if (stopped) throw DatabaseError(message, error.code());
      throw;
    } catch (...) {
      endTimeLimit();
      throw;
    }
  }

  // The tables that typed writes changed since the last call.
  [[nodiscard]] TableSet takeWrittenTables();
  // The projects whose tasks any statement inserted, changed or deleted since the last call, each once.
  [[nodiscard]] TaskProjects takeWrittenTaskProjects();

  // The worker's steps around each job and between jobs, which keep the search index current (see SearchIndex).
  void startJob();
  void endJob();
  [[nodiscard]] bool hasBackgroundWork() const;
  void backgroundStep();
  // A reader's start of one read: a read transaction that sees the database and, when it is ready, the search
  // index as they are now, whenever its statements run.
  void beginRead();
  // Whether this job or read may look text up in the search index (SearchIndex::kCandidates). Every connection
  // also has SearchPattern::kFunction. Opens the file if it is not open yet, and throws as any statement would
  // when it cannot be opened.
  [[nodiscard]] bool searchIndexReady();
  // A lookup in the search index failed: it is built anew, and until then this reports it not ready.
  void searchIndexFailed();

  // Whether read-only sessions may open beside this one: the file is open at the current schema version and in
  // write-ahead-log mode, where a reader neither waits for the writer nor holds it up.
  [[nodiscard]] bool acceptsReaders() const { return acceptsReaders_; }

  // Frees the connection's page cache (the pages it keeps of the file between statements); the next reads
  // fetch them again (nothing before the file has been opened), and gives the free end of the calling thread's
  // heap back to the system. Call between jobs, on the connection's thread.
  void releaseMemory();

 private:
  friend class SearchIndex;

  template <std::size_t N>
  static constexpr std::array<int, N> identityIndices() {
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<int>(i);
    return out;
  }

  sqlite3* connection();
  StatementCache& statements();
  void open();
  void createSchema();
  Statement prepare(std::string_view sql, const SqlParams& params);
  Statement prepareSelect(const TableInfo& table, const SelectQuery& query);
  std::optional<std::int64_t> insertColumns(const TableInfo& table, const std::vector<ColumnValue>& columns,
                                            bool orIgnore);
  std::int64_t updateColumns(const TableInfo& table, const std::vector<ColumnValue>& columns, std::string_view where,
                             const SqlParams& params);
  void startTimeLimit(std::chrono::milliseconds limit);
  // Whether the limit stopped a statement.
  bool endTimeLimit();
  void begin(WriteLock lock);
  void commit();
  void rollbackAfterFailure();
  [[noreturn]] static void throwTooManyRows(const TableInfo& table);
  [[noreturn]] static void throwNoRow(const TableInfo& table);

  void closeHandle();
  // Has the connection report every task row written, with its project, to writtenTaskProjects_.
  void watchTaskProjects();
  void endQueryOnly();

  DatabaseConnection connection_;
  Access access_;
  sqlite3* handle_ = nullptr;
  std::unique_ptr<StatementCache> statements_;
  std::unique_ptr<SearchIndex> searchIndex_;
  std::exception_ptr openFailure_;
  bool acceptsReaders_ = false;
  TableSet written_;
  TaskProjects writtenTaskProjects_;
  // How many task writes the search index had noted when the current transaction began.
  std::size_t notedBeforeTransaction_ = 0;
  struct TimeLimit {
    std::chrono::steady_clock::time_point deadline;
    bool expired = false;
  };
  TimeLimit timeLimit_;
};

}  // namespace vellora
