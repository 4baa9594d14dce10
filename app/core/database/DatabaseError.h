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
  // The disk had no room for what the statement wrote: the statement stored nothing, and a transaction that met
  // it was rolled back.
  [[nodiscard]] bool isDiskFull() const { return (code_ & 0xff) == SQLITE_FULL; }

 private:
  int code_;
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
