#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/database/DatabaseJob.h"
#include "core/database/TableInfo.h"

namespace vellora {

class DatabaseWorker;
class WatchBase;

// Lives on the UI thread. Receives every finished job from the worker, in execution order: first the tables the
// job wrote go to the watches that read them, then the job's follow-up runs (resolving its future).
class WatchHub final : public QObject {
 public:
  explicit WatchHub(DatabaseWorker* worker = nullptr) : worker_(worker) {}
  void setWorker(DatabaseWorker* worker) { worker_ = worker; }

  // Thread-safe: hands a finished job over to the hub's thread.
  void post(std::uint64_t sequence, TableSet written, std::function<void()> deliver);

  std::uint64_t submit(std::unique_ptr<DatabaseJob> job);
  void add(WatchBase* watch);
  void remove(WatchBase* watch);

 private:
  void finished(std::uint64_t sequence, TableSet written, const std::function<void()>& deliver);

  DatabaseWorker* worker_;
  std::vector<WatchBase*> watches_;
};

}  // namespace vellora
