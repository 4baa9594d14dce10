#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace vellora {

// A statement, the opening of the database file or a row read failed. The message is complete and says what
// happened; `code` is SQLite's extended result code, or 0 when SQLite did not report the failure; `systemErrno`
// the errno of the system call that failed under it, or 0.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& message, int code = 0, int systemErrno = 0)
      : std::runtime_error(message), code_(code), systemErrno_(systemErrno) {}
  [[nodiscard]] int code() const { return code_; }
  [[nodiscard]] int systemErrno() const { return systemErrno_; }
  // The disk (or the user's quota) had no room left: SQLite says so, the shared-memory file beside the database
  // could not grow (SQLite keeps no errno for that, and a full disk is what stops it), or another read or write
  // failed for want of space. The statement stored nothing, and a transaction that met it was rolled back.
  [[nodiscard]] bool isDiskFull() const {
    if ((code_ & 0xff) == SQLITE_FULL || code_ == SQLITE_IOERR_SHMSIZE) return true;
    return (code_ & 0xff) == SQLITE_IOERR && (systemErrno_ == ENOSPC || systemErrno_ == EDQUOT);
  }
  // Another connection (usually another program) held a lock the statement needed: the same request may
  // succeed once that lock is gone, unlike every other failure.
  [[nodiscard]] bool isBusy() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  }

 private:
  int code_;
  int systemErrno_;
};

// Whether `error` is a DatabaseError of a full disk: what a screen that shows a failed write tells apart.
inline bool isDiskFull(const std::exception& error) {
  const auto* database = dynamic_cast<const DatabaseError*>(&error);
  return database != nullptr && database->isDiskFull();
}

// A partial row failed validation before an insert or update; nothing was sent to the database.
class InvalidDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vellora
