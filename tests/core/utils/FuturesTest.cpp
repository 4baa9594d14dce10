#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/utils/Futures.h"

using namespace vellora;

namespace {

// An error type of the caller's own, which must come out of the future as itself.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a future shows the moment it is made, before any event loop has run.
struct Outcome {
  bool finished = false;
  int results = 0;
  std::string value;  // the one result as text
  std::string error;  // the exception's message, "Refusal: " first when it kept that type

  bool operator==(const Outcome&) const = default;
};

std::string text(int value) { return std::to_string(value); }
std::string text(const QList<int>& values) {
  QStringList parts;
  for (int value : values) parts << QString::number(value);
  return parts.join(',').toStdString();
}

template <typename T>
Outcome outcome(QFuture<T> future) {
  Outcome seen{future.isFinished(), future.resultCount(), "", ""};
  try {
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>) {
      if (seen.results == 1) seen.value = text(future.result());
    }
  } catch (const Refusal& error) {
    seen.error = std::string("Refusal: ") + error.what();
  } catch (const std::exception& error) {
    seen.error = error.what();
  }
  return seen;
}

TEST(FuturesTest, EveryHelperGivesAFutureThatHasAlreadyFinished) {
  int runs = 0;
  const struct {
    const char* name;
    std::function<Outcome()> make;
    Outcome expected;
  } cases[] = {
      {"a value", [] { return outcome(readyFuture(7)); }, {true, 1, "7", ""}},
      {"a list is one result",
       [] {
         return outcome(readyFuture(QList<int>{1, 2, 3}));
       },
       {true, 1, "1,2,3", ""}},
      {"no value", [] { return outcome(readyFuture()); }, {true, 0, "", ""}},
      {"failed with an error that keeps its type",
       [] { return outcome(failedFuture<int>(Refusal("no"))); },
       {true, 0, "", "Refusal: no"}},
      {"failed with a caught exception",
       [] { return outcome(failedFuture<int>(std::make_exception_ptr(std::runtime_error("disk full")))); },
       {true, 0, "", "disk full"}},
      {"failed without a value",
       [] { return outcome(failedFuture(std::invalid_argument("no key"))); },
       {true, 0, "", "no key"}},
      {"work's value", [&] { return outcome(immediateFuture([&] { return ++runs; })); }, {true, 1, "1", ""}},
      {"work's exception",
       [] { return outcome(immediateFuture([]() -> int { throw Refusal("locked"); })); },
       {true, 0, "", "Refusal: locked"}},
      {"work without a value", [&] { return outcome(immediateFuture([&] { ++runs; })); }, {true, 0, "", ""}},
      {"work without a value that throws",
       [] { return outcome(immediateFuture([] { throw std::runtime_error("gone"); })); },
       {true, 0, "", "gone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make(), c.expected);
  }
  // The work ran once per future, while the future was being made.
  EXPECT_EQ(runs, 2);
}

}  // namespace
