#pragma once

#include <QFuture>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace vellora {

// The signal of every state holder; a base of its own because templates cannot declare signals.
class StateNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  // A new state was assigned (every assignment notifies, even of an equal state).
  void stateChanged();
};

// Holds one value of a closed family of states: a std::variant whose first member is the state at creation.
//
//   class TodoByIdNotifier : public StateHolder<TodoByIdState> {
//     QFuture<void> fetch(std::int64_t id) {
//       return load(TodoByIdLoadingState{}, todos_.getSingleTodo(id), [](auto todo) -> TodoByIdState {...},
//                   [](const QString&) -> TodoByIdState { return TodoByIdErrorState{}; });
//     }
//   };
//
// Loads answer in the order they were asked, not in the order their queries finish: the answer of a load that is
// no longer the holder's newest is dropped, so typing "abc" never ends on the list of "ab" that came back last.
template <class State>
class StateHolder : public StateNotifier {
 public:
  using StateNotifier::StateNotifier;

  [[nodiscard]] const State& state() const { return state_; }
  // True while a load runs whose answer has not been applied or dropped yet.
  [[nodiscard]] bool isLoading() const { return pending_ != 0; }

 protected:
  // The current state, for a holder that changes it in place (patching a large list rather than copying it)
  // and then emits stateChanged itself, as assign would.
  [[nodiscard]] State& currentState() { return state_; }

  void assign(State state) {
    state_ = std::move(state);
    emit stateChanged();
  }

  // Assigns `loading`, then `onValue(answer)` or `onError(message)` once `answer` finishes, if no later load has
  // started meanwhile. Completes when the answer is in, applied or dropped; never fails.
  template <class T, class OnValue, class OnError>
  QFuture<void> load(State loading, QFuture<T> answer, OnValue onValue, OnError onError) {
    const std::uint64_t request = ++requests_;
    pending_ = request;
    assign(std::move(loading));
    return settle(request, std::move(answer), std::move(onValue), std::move(onError));
  }

  // A load that keeps the current state until its answer is in, for a holder that reloads what it shows: the
  // screen goes on drawing the old value instead of flashing a loading state. Newest-wins as `load`.
  template <class T, class OnValue, class OnError>
  QFuture<void> reload(QFuture<T> answer, OnValue onValue, OnError onError) {
    const std::uint64_t request = ++requests_;
    pending_ = request;
    return settle(request, std::move(answer), std::move(onValue), std::move(onError));
  }

  // Assigns `busy`, then `done` once `write` succeeds; a failure is written to the debug log under `what`, in the
  // category `log` of the holder's feature, and assigns `failed`. The returned future fails with the write's own
  // error, for the one caller that shows it.
  template <class T>
  QFuture<void> perform(State busy, QFuture<T> write, State done, State failed, const QLoggingCategory& log,
                        const char* what) {
    assign(std::move(busy));
    QFuture<void> written;
    if constexpr (std::is_void_v<T>)
      written = write.then(this, [this, done] { assign(done); });
    else
      written = write.then(this, [this, done](const T&) { assign(done); });
    return written.onFailed(this, [this, failed, &log, what](const std::exception& error) {
      qCDebug(log).noquote() << what << error.what();
      assign(failed);
      throw;
    });
  }

  // Called after the newest load's answer has been assigned.
  virtual void answered() {}

 private:
  template <class T, class OnValue, class OnError>
  QFuture<void> settle(std::uint64_t request, QFuture<T> answer, OnValue onValue, OnError onError) {
    auto applyValue = [this, request, onValue = std::move(onValue)](auto&&... value) {
      if (request != requests_) return;
      pending_ = 0;
      assign(onValue(std::forward<decltype(value)>(value)...));
      answered();
    };
    QFuture<void> done;
    if constexpr (std::is_void_v<T>)
      done = answer.then(this, [applyValue]() mutable { applyValue(); });
    else
      done = answer.then(this, [applyValue](T value) mutable { applyValue(std::move(value)); });
    return done.onFailed(this, [this, request, onError = std::move(onError)](const std::exception& error) {
      if (request != requests_) return;
      pending_ = 0;
      assign(onError(QString::fromUtf8(error.what())));
      answered();
    });
  }

  State state_;
  std::uint64_t requests_ = 0;
  std::uint64_t pending_ = 0;
};

}  // namespace vellora
