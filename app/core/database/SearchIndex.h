#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/database/DatabaseConnection.h"

namespace vellora {

class DbSession;

// The trigram index of the tasks' titles and descriptions that lets a search look up text instead of reading
// every task. It lives in a file of its own beside the database (DatabaseConnection::searchIndexPath), attached
// to the connections as "search_index", so that the database file keeps exactly its schema; it holds nothing
// that cannot be built again from the database, and whatever goes wrong with it, writes and searches go on
// (searches then read every task, as they do until the index is ready).
//
// The writer keeps it current: triggers of its own connection note every task whose title or description a
// statement wrote, and once the tasks' transaction has committed (or at the end of the job, for writes outside
// one) the index takes those tasks' texts from the database in a transaction of its own, before the job's
// answer goes out and before any read placed after the job starts. The tasks' file alone decides whether a
// write was stored; an index that failed to follow is built anew. Whenever the index may not match
// the database — a new or damaged file, each time the database opens (another program, or a crash between the
// two files' commits, may have changed either), a write of another program seen while open — it is checked
// against the database and repaired in small steps while the writer has nothing else to do, and searches read
// every task until that is done.
class SearchIndex {
 public:
  // The ids of the tasks whose title or description holds every phrase of the FTS5 query bound to `?`.
  static constexpr const char* kCandidates = "SELECT rowid FROM search_index.todo_text WHERE todo_text MATCH ?";

  // `writer`: the session of the database worker, which keeps the index; otherwise a reader's.
  SearchIndex(DbSession& session, std::shared_ptr<SearchIndexState> state, bool writer);
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  // The writer's side, all on the worker thread.
  // Once the database file is open and current: attaches the index (a new one when the file is missing or
  // unreadable) and starts checking it. Never throws: without an index the session only searches slower.
  void openForWriting();
  // Before each job, outside any transaction.
  void startJob();
  // Brings the index up to the tasks written since the last call, in a transaction of its own: after each
  // COMMIT of the tasks and after each job, never inside their transaction. Never throws: a failure marks the
  // index for a rebuild.
  void flush();
  // The task writes noted so far and not yet flushed; forgetWritesSince(count) drops the ones after the first
  // `count`, for a transaction that rolled back.
  [[nodiscard]] std::size_t notedWrites() const { return written_.size(); }
  void forgetWritesSince(std::size_t count) {
    if (count < written_.size()) written_.resize(count);
  }
  [[nodiscard]] bool hasBackgroundWork() const {
    return attached_ && (damaged_ || verifyFrom_.has_value() || merging_);
  }
  // One short step of checking, building or merging, outside any transaction.
  void backgroundStep();

  // A reader's side: before its read transaction, attaches the index if it is ready; returns whether the read
  // may query it.
  bool startRead();

  // Whether the current job or read may query kCandidates.
  [[nodiscard]] bool ready() const;
  // A query of the index failed: the writer builds it anew; until then searches read every task.
  void reportDamage();

 private:
  // Records task `id` as written; called by the connection's triggers.
  void noteWritten(std::int64_t id) { written_.push_back(id); }
  void attach();
  void prepareFile();
  void createTables();
  void replaceFile();
  void rebuild();
  void disable();
  void startCheck();
  void mergeStep();
  // Whether FTS5 has indexed exactly the texts that todo_text_rows lists; throws when it cannot tell.
  bool indexHoldsItsRows();
  // Makes the index rows of `ids` what the database holds for them; throws when the index cannot be written.
  void sync(const std::vector<std::int64_t>& ids);
  void fail(const char* what, const std::exception& error);

  DbSession& session_;
  const std::shared_ptr<SearchIndexState> state_;
  const bool writer_;
  bool attached_ = false;
  // The writer must build the index anew.
  bool damaged_ = false;
  int rebuilds_ = 0;
  // The first task id not yet checked; empty when the check is done.
  std::optional<std::int64_t> verifyFrom_;
  // A check has ended: the index's parts are being merged into one.
  bool merging_ = false;
  std::optional<std::int64_t> dataVersion_;
  std::vector<std::int64_t> written_;
  // A reader's: the file generation it has attached, 0 for none.
  std::uint64_t attachedGeneration_ = 0;
  bool readerReady_ = false;
};

}  // namespace vellora
