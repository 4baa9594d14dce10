#include "core/database/Statement.h"

#include "core/database/DatabaseError.h"

namespace vellora {

void throwSqliteError(sqlite3* connection, int code, std::string_view sql) {
  const int extended = connection ? sqlite3_extended_errcode(connection) : code;
  // Past the busy wait: what the user can do about it matters more than the statement.
  if (connection && (extended & 0xff) == SQLITE_BUSY) {
    const char* file = sqlite3_db_filename(connection, "main");
    throw DatabaseError(std::string("Cannot use the database file ") + (file ? file : "") +
                            ": database is locked by another program; try again once it has let go of it",
                        extended);
  }
  const int systemErrno = connection ? sqlite3_system_errno(connection) : 0;
  std::string message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
  message += " (SQLite code " + std::to_string(extended) + ")";
  if (!sql.empty()) {
    message += " in: ";
    message += sql;
  }
  throw DatabaseError(message, extended, systemErrno);
}

Statement::Statement(StatementCache& cache, sqlite3_stmt* handle, CacheEntry* entry)
    : cache_(&cache), handle_(handle), entry_(entry) {}

Statement::Statement(Statement&& other) noexcept : cache_(other.cache_), handle_(other.handle_), entry_(other.entry_) {
  other.handle_ = nullptr;
}

Statement::~Statement() {
  if (handle_) cache_->giveBack(handle_, entry_);
}

void Statement::bind(const SqlParams& params) {
  const int expected = sqlite3_bind_parameter_count(handle_);
  if (expected != static_cast<int>(params.size())) {
    throw DatabaseError("The statement takes " + std::to_string(expected) + " parameters but got " +
                        std::to_string(params.size()) + ": " + std::string(sql()));
  }
  for (int i = 0; i < expected; ++i) {
    const int index = i + 1;
    const int rc = std::visit(
        [&](const auto& v) -> int {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>) {
            return sqlite3_bind_null(handle_, index);
          } else if constexpr (std::is_same_v<V, std::int64_t>) {
            return sqlite3_bind_int64(handle_, index, v);
          } else if constexpr (std::is_same_v<V, double>) {
            return sqlite3_bind_double(handle_, index, v);
          } else if constexpr (std::is_same_v<V, QString>) {
            // As UTF-8: SQLite takes a leading U+FEFF of UTF-16 text for a byte order mark and drops it.
            const QByteArray utf8 = v.toUtf8();
            return sqlite3_bind_text(handle_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
          } else {
            return sqlite3_bind_blob(handle_, index, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
          }
        },
        params[static_cast<std::size_t>(i)].storage());
    if (rc != SQLITE_OK) throwSqliteError(cache_->connection(), rc, sql());
  }
}

bool Statement::step() {
  const int rc = sqlite3_step(handle_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throwSqliteError(cache_->connection(), rc, sql());
}

void Statement::run() {
  while (step()) {
  }
}

StatementCache::~StatementCache() {
  for (auto& [sql, entry] : entries_) sqlite3_finalize(entry.handle);
}

Statement StatementCache::prepare(std::string_view sql) {
  auto it = entries_.find(std::string(sql));
  if (it != entries_.end() && !it->second.inUse) {
    it->second.inUse = true;
    return Statement(*this, it->second.handle, &it->second);
  }
  sqlite3_stmt* handle = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(connection_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &handle, &tail);
  if (rc != SQLITE_OK) throwSqliteError(connection_, rc, sql);
  if (!handle) throw DatabaseError("No SQL statement in: " + std::string(sql));
  for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
    if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';') {
      sqlite3_finalize(handle);
      throw DatabaseError("Only one SQL statement may be run at a time: " + std::string(sql));
    }
  }
  if (it != entries_.end()) {
    // The cached one is busy: this execution gets a statement of its own, finalized when it is handed back.
    return Statement(*this, handle, nullptr);
  }
  if (entries_.size() >= kMaxEntries) clear();
  auto inserted = entries_.emplace(std::string(sql), Statement::CacheEntry{handle, true}).first;
  return Statement(*this, handle, &inserted->second);
}

void StatementCache::giveBack(sqlite3_stmt* handle, Statement::CacheEntry* entry) {
  if (!entry) {
    sqlite3_finalize(handle);
    return;
  }
  sqlite3_reset(handle);
  sqlite3_clear_bindings(handle);
  entry->inUse = false;
}

void StatementCache::clear() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.inUse) {
      ++it;
      continue;
    }
    sqlite3_finalize(it->second.handle);
    it = entries_.erase(it);
  }
}

}  // namespace vellora
