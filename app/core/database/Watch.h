#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/database/DatabaseJob.h"
#include "core/database/TableInfo.h"
#include "core/database/WatchHub.h"

namespace vellora {

class DbSession;

// A query that runs again whenever a job writes one of the tables it reads. It loads once at once, then after
// every such job; changes that arrive while a load runs lead to exactly one more load after it (writes that
// the running load will already see lead to none). Loads run on the database worker; results and errors arrive
// on the UI thread. Destroying the watch stops it.
class WatchBase : public QObject {
  Q_OBJECT
 public:
  ~WatchBase() override;

  // Loads started so far, the first one included.
  [[nodiscard]] int loadCount() const { return loadCount_; }

 signals:
  // A load finished; the watch's value() holds its result.
  void resultReady();
  // A load failed; the watch keeps its previous value and loads again after the next change.
  void errorOccurred(const QString& message);

 protected:
  WatchBase(WatchHub& hub, TableSet tables);
  void startLoad();
  void loadSucceeded();
  void loadFailed(const QString& message);
  virtual std::unique_ptr<DatabaseJob> makeLoadJob() = 0;

 private:
  friend class WatchHub;
  friend class AppDatabase;
  void tablesWritten(std::uint64_t sequence);
  // Ends the current load; starts the next when a change arrived meanwhile.
  void settle();

  QPointer<WatchHub> hub_;
  TableSet tables_;
  std::uint64_t loadSequence_ = 0;
  bool loading_ = false;
  bool reloadPending_ = false;
  int loadCount_ = 0;
};

template <class T>
class Watch final : public WatchBase {
 public:
  Watch(WatchHub& hub, TableSet tables, std::function<T(DbSession&)> query)
      : WatchBase(hub, tables), query_(std::make_shared<const std::function<T(DbSession&)>>(std::move(query))) {}

  // The latest result; empty until the first load has finished.
  [[nodiscard]] const std::optional<T>& value() const { return value_; }
  // Moves the latest result out, leaving value() empty until the next load: for the one reader of a watch it
  // owns alone, which keeps the result itself and so spares copying a large one on every change.
  [[nodiscard]] std::optional<T> take() { return std::exchange(value_, std::nullopt); }

 private:
  std::unique_ptr<DatabaseJob> makeLoadJob() override {
    return makeDatabaseJob([query = query_, self = QPointer<Watch>(this)](DbSession& db) -> std::function<void()> {
      try {
        auto result = std::make_shared<T>((*query)(db));
        return [self, result] {
          if (self) self->deliver(std::move(*result));
        };
      } catch (...) {
        return [self, message = errorMessage(std::current_exception())] {
          if (self) self->loadFailed(message);
        };
      }
    });
  }

  void deliver(T&& result) {
    value_ = std::move(result);
    loadSucceeded();
  }

  std::shared_ptr<const std::function<T(DbSession&)>> query_;
  std::optional<T> value_;
};

}  // namespace vellora
