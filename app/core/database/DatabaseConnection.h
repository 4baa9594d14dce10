#pragma once

#include <QString>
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

  [[nodiscard]] const QString& path() const { return path_; }
  [[nodiscard]] const QString& failure() const { return failure_; }
  [[nodiscard]] const std::function<void(int)>& upgradeStepHook() const { return upgradeStepHook_; }

 private:
  DatabaseConnection() = default;

  QString path_;
  QString failure_;
  std::function<void(int)> upgradeStepHook_;
};

}  // namespace vellora
