#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

#include "core/utils/QuietPeriod.h"

namespace vellora {

class AppDatabase;

// Gives memory back to the system once the application has had nothing to do for a few seconds: no database job
// and no request on the MCP endpoint. A burst of agents' lists and searches builds and frees many large answers
// on several threads, and the allocator keeps what they freed for reuse (see HeapRetention). First the
// database's connections drop their page caches and the ends of their threads' heaps, each on its own thread;
// then every thread of the global pool (which writes the answers) gives back the end of its heap, and the
// allocator hands back the free pages of every heap, on a pool thread rather than the UI thread. Whoever has
// threads of their own that allocate much does the same on them when `released` is emitted. Nothing runs
// while the application stays idle.
class IdleMemoryRelease : public QObject {
  Q_OBJECT

 public:
  // How long the application must have been quiet.
  static constexpr std::chrono::milliseconds kQuiet{3000};

  // Watches `database`'s jobs, which it outlives. `timer`: a QTimer when null (tests pass their own).
  explicit IdleMemoryRelease(AppDatabase& database, std::unique_ptr<QuietPeriod::Timer> timer = nullptr,
                             QObject* parent = nullptr);

  // Tells of activity elsewhere (the endpoint's requests); callable from any thread.
  [[nodiscard]] std::function<void()> activity() const { return quiet_.activity(); }

 signals:
  // Memory has been given back, after a quiet period.
  void released();

 private:
  void release();

  AppDatabase& database_;
  QuietPeriod quiet_;
};

}  // namespace vellora
