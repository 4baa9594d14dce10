#pragma once

// What every benchmark program here shares: waiting for the layer's futures on the main thread, sqlite3
// error checks for the raw sides, and a run that records the mean real time of each benchmark so that the
// program can print layer-to-raw ratios.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFuture>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace vellora::bench {

// Pins the local time zone as daybrook's main does (runner::pinLocalTimeZone), so local-time conversions cost
// what they cost in the application: with TZ unset glibc looks at /etc/localtime again on each one. Call it
// before the application object.
inline void pinLocalTimeZone() { setenv("TZ", ":/etc/localtime", 0); }

// Runs the event loop until the future is done (its result arrives through the loop).
template <class T>
T awaitResult(QFuture<T> future) {
  while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if constexpr (std::is_void_v<T>) {
    future.waitForFinished();
  } else {
    return future.takeResult();
  }
}

inline void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
  if (rc != expected) throw std::runtime_error(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// Mean real time per benchmark function, from one run of all the registered benchmarks.
class BenchTimes {
 public:
  // Runs the benchmarks named on the command line (all by default) inside a Qt application, printing each run.
  BenchTimes(int argc, char** argv) {
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter(times_);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
  }

  // Time of `a` over time of `b`; -1 when either did not run.
  [[nodiscard]] double ratio(const std::string& a, const std::string& b) const {
    const auto x = times_.find(a);
    const auto y = times_.find(b);
    return x == times_.end() || y == times_.end() || y->second <= 0 ? -1.0 : x->second / y->second;
  }

 private:
  class Reporter : public benchmark::ConsoleReporter {
   public:
    explicit Reporter(std::map<std::string, double>& times) : times_(times) {}
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
          times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
      }
    }

   private:
    std::map<std::string, double>& times_;
  };

  std::map<std::string, double> times_;
};

}  // namespace vellora::bench
