#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace vellora {

class DbSession;

// One unit of work for the database worker. `run` executes on the worker and returns what must then happen on
// the UI thread (resolving a future, delivering a watch result); it reports its own failures through that and
// never throws. A job that delivers at once has that follow-up called on the database's thread as soon as the
// job has ended, without waiting for the UI thread.
class DatabaseJob {
 public:
  virtual ~DatabaseJob() = default;
  virtual std::function<void()> run(DbSession& session) = 0;
  [[nodiscard]] virtual bool deliversAtOnce() const { return false; }
};

template <class F>
std::unique_ptr<DatabaseJob> makeDatabaseJob(F&& body, bool deliversAtOnce = false) {
  class Job final : public DatabaseJob {
   public:
    Job(F&& f, bool atOnce) : body_(std::forward<F>(f)), atOnce_(atOnce) {}
    std::function<void()> run(DbSession& session) override { return body_(session); }
    [[nodiscard]] bool deliversAtOnce() const override { return atOnce_; }

   private:
    std::decay_t<F> body_;
    bool atOnce_;
  };
  return std::make_unique<Job>(std::forward<F>(body), deliversAtOnce);
}

// The text of a failure, for error signals: the exception's message, or a fixed text for one that has none.
QString errorMessage(const std::exception_ptr& error);

}  // namespace vellora
