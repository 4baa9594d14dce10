#pragma once

#include <chrono>
#include <thread>

#include "BenchRunner.h"
#include "core/database/AppDatabase.h"

namespace vellora::bench {

// Waits (at most a minute) until the database's search index is built and merged, as it is in a running program
// once its worker has had a moment to itself; false when it never was.
inline bool awaitSearchIndex(AppDatabase& db) {
  const auto ready = [&] {
    return awaitResult(db.run([](DbSession& s) { return s.searchIndexReady() && !s.hasBackgroundWork(); }));
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // Each poll is a job, and the index is built between jobs.
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace vellora::bench
