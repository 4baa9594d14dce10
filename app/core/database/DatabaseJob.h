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
// never throws.
class DatabaseJob {
 public:
  virtual ~DatabaseJob() = default;
  virtual std::function<void()> run(DbSession& session) = 0;
};

template <class F>
std::unique_ptr<DatabaseJob> makeDatabaseJob(F&& body) {
  class Job final : public DatabaseJob {
   public:
    explicit Job(F&& f) : body_(std::forward<F>(f)) {}
    std::function<void()> run(DbSession& session) override { return body_(session); }

   private:
    std::decay_t<F> body_;
  };
  return std::make_unique<Job>(std::forward<F>(body));
}

// The text of a failure, for error signals: the exception's message, or a fixed text for one that has none.
QString errorMessage(const std::exception_ptr& error);

}  // namespace vellora
