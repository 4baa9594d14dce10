#pragma once

#include <QString>
#include <chrono>
#include <functional>

namespace vellora {

// Where the database lives and how it opens; AppDatabase::openConnection gives the application's. Nothing is
// touched until the first statement runs.
class DatabaseConnection {
 public:
  // The SQLite file at `path`; the file and its folder are created (owner-only) when missing.
  [[nodiscard]] static DatabaseConnection file(QString path);
  // A database that cannot be reached: every statement fails with `message`.
  [[nodiscard]] static DatabaseConnection unavailable(QString message);

  // Runs inside each upgrade step's transaction, after the step's statements and before its version is stored;
  // a throw fails that step, which then leaves nothing of itself behind. Lets tests break an upgrade half-way.
  [[nodiscard]] DatabaseConnection withUpgradeStepHook(std::function<void(int fromVersion)> hook) &&;
  // How long a statement waits for a lock that another program holds before it fails as busy. Lets tests
  // keep that wait short.
  [[nodiscard]] DatabaseConnection withBusyTimeout(std::chrono::milliseconds timeout) &&;

  [[nodiscard]] const QString& path() const { return path_; }
  [[nodiscard]] const QString& failure() const { return failure_; }
  [[nodiscard]] const std::function<void(int)>& upgradeStepHook() const { return upgradeStepHook_; }
  [[nodiscard]] std::chrono::milliseconds busyTimeout() const { return busyTimeout_; }

 private:
  DatabaseConnection() = default;

  QString path_;
  QString failure_;
  std::function<void(int)> upgradeStepHook_;
  // Long enough for an outside tool's short write to finish.
  std::chrono::milliseconds busyTimeout_{3000};
};

}  // namespace vellora
