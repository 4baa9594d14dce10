#pragma once

#include <functional>

namespace vellora {

class DbSession;

// The upgrade path from older files (schema versions 1 to 8) to the current version 9.
class SchemaMigrations {
 public:
  using StepHook = std::function<void(int fromVersion)>;

  // Runs the steps from `fromVersion` up to 9, each in one transaction that ends by storing the version it
  // reached: a step that fails leaves nothing of itself behind and the file at the last version reached, so the
  // next start runs it again. A version above 9 is refused before anything is written. `hook` (may be empty)
  // runs in each step's transaction just before the version is stored.
  static void upgrade(DbSession& db, int fromVersion, const StepHook& hook = {});

  // Runs the one step from `currentVersion` (1 to 8) to the next and returns the new version; any other version
  // throws DatabaseError "Unknown migration from " followed by the version.
  static int migrationSteps(int currentVersion, DbSession& db);

  // Turns every connected group of related tasks into one goal (the data fill of the step to version 9).
  static void backfillGoals(DbSession& db);
};

}  // namespace vellora
