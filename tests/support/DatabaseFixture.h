#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "TestHelpers.h"
#include "core/database/AppDatabase.h"

namespace vellora::test {

// Direct access to a database file, bypassing the layer under test: builds fixtures and inspects results.
class RawDatabase {
 public:
  explicit RawDatabase(const QString& path) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path.toStdString();
    }
    // Fixtures need no durability; this connection's setting is not stored in the file.
    exec("PRAGMA synchronous = OFF");
  }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  ~RawDatabase() { sqlite3_close_v2(db_); }

  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << (error ? error : "?") << " in: " << sql;
      sqlite3_free(error);
    }
  }

  // Every row of a query, its columns as text ("NULL" for NULL) joined by "|".
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << " in: " << sql;
      return out;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        if (i > 0) row += '|';
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        row += text ? text : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(statement);
    return out;
  }

  std::int64_t integer(const std::string& sql) {
    const auto result = rows(sql);
    return result.empty() ? -1 : std::stoll(result.front());
  }

  int userVersion() { return static_cast<int>(integer("PRAGMA user_version")); }

 private:
  sqlite3* db_ = nullptr;
};

// Another program's write transaction on a file, begun (after `write`, if any) at construction and committed
// once `holdFor` has passed on the event loop: a write of the app's meanwhile has to wait for it.
class OutsideWriteLock {
 public:
  OutsideWriteLock(const QString& path, std::chrono::milliseconds holdFor, const std::string& write = {})
      : database_(path) {
    // The app's own index upkeep may hold the lock for a moment.
    database_.exec("PRAGMA busy_timeout = 5000");
    database_.exec("BEGIN IMMEDIATE");
    if (!write.empty()) database_.exec(write);
    held_.start();
    release_.setSingleShot(true);
    QObject::connect(&release_, &QTimer::timeout, [this] { database_.exec("COMMIT"); });
    release_.start(holdFor);
  }

  // Milliseconds since the lock was taken.
  [[nodiscard]] qint64 heldFor() const { return held_.elapsed(); }
  RawDatabase& database() { return database_; }

 private:
  RawDatabase database_;
  QElapsedTimer held_;
  // Ends with the lock, so it never fires at a closed connection.
  QTimer release_;
};

// A database file of its own in a temporary folder, opened through the layer under test.
class DatabaseFixture : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath("data/database3.sqlite"); }
  DatabaseConnection connection() const { return DatabaseConnection::file(path()); }

  AppDatabase& db() {
    if (!db_) db_ = std::make_unique<AppDatabase>(connection());
    return *db_;
  }
  void reopen(DatabaseConnection c) { db_ = std::make_unique<AppDatabase>(std::move(c)); }
  void closeDatabase() { db_.reset(); }

  template <class F>
  auto run(F&& job) {
    return await(db().run(std::forward<F>(job)));
  }

  // The message of the exception a future fails with; empty when it succeeds.
  template <class T>
  static std::string failure(QFuture<T> future) {
    try {
      await(std::move(future));
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }

  QByteArray fileBytes() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  std::unique_ptr<AppDatabase> db_;
};

}  // namespace vellora::test
