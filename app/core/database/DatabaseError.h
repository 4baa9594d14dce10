#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace vellora {

// A statement, the opening of the database file or a row read failed. The message is complete and says what
// happened; `code` is SQLite's extended result code, or 0 when SQLite did not report the failure.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
  [[nodiscard]] int code() const { return code_; }
  // Another connection (usually another program) held a lock the statement needed: the same request may
  // succeed once that lock is gone, unlike every other failure.
  [[nodiscard]] bool isBusy() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  }

 private:
  int code_;
};

// A partial row failed validation before an insert or update; nothing was sent to the database.
class InvalidDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vellora
