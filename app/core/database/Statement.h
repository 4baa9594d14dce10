#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/database/SqlValue.h"

namespace vellora {

class StatementCache;

// A prepared statement with its parameters bound, borrowed from the connection's cache for one execution.
// Leaving scope resets it and hands it back.
class Statement {
 public:
  struct CacheEntry {
    sqlite3_stmt* handle = nullptr;
    bool inUse = false;
  };
  // `entry` is the cache slot the statement came from, or null for one that is finalized after this use.
  Statement(StatementCache& cache, sqlite3_stmt* handle, CacheEntry* entry);
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  void bind(const SqlParams& params);
  // Steps once: true while a result row is available; throws DatabaseError on failure.
  bool step();
  // Steps to the end, for statements that return no rows.
  void run();

  [[nodiscard]] sqlite3_stmt* handle() const { return handle_; }
  [[nodiscard]] std::string_view sql() const { return sqlite3_sql(handle_); }

 private:
  StatementCache* cache_;
  sqlite3_stmt* handle_;
  CacheEntry* entry_;
};

// Prepared statements of one connection, kept per SQL text for the life of the connection. A statement that is
// still being stepped (a query run from inside another query's row mapping) is never handed out twice; a
// second one is prepared for that use.
class StatementCache {
 public:
  explicit StatementCache(sqlite3* connection) : connection_(connection) {}
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;
  ~StatementCache();

  // One SQL statement; text after it (other than blanks and a ';') is refused.
  [[nodiscard]] Statement prepare(std::string_view sql);
  // Finalizes every statement that is not in use.
  void clear();

  [[nodiscard]] sqlite3* connection() const { return connection_; }

 private:
  friend class Statement;
  void giveBack(sqlite3_stmt* handle, Statement::CacheEntry* entry);

  // Bounded so that generated statement texts cannot grow it without limit.
  static constexpr std::size_t kMaxEntries = 256;

  sqlite3* connection_;
  std::unordered_map<std::string, Statement::CacheEntry> entries_;
};

// Throws DatabaseError with SQLite's message for `code` on `connection`, naming the statement.
[[noreturn]] void throwSqliteError(sqlite3* connection, int code, std::string_view sql);

}  // namespace vellora
