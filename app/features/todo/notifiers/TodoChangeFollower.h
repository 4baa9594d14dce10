#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "features/todo/data/TodoRepositoryEvent.h"

namespace vellora {

class TodoRepository;

// How a notifier with a loaded task list follows the repository's change events: the events of one turn of the
// event loop reach `apply` together, once the turn is over (a write of many tasks queues all its events at once,
// so 50 events cost one patch), and events that arrive while the notifier loads are kept for that load's answer,
// which may predate them.
//
//   follower_(todos, this, [this] { return isLoading(); }, [this](const auto& events) { apply(events); })
//   void answered() override { follower_.answered(); }
class TodoChangeFollower {
 public:
  using Events = std::vector<TodoRepositoryEvent>;

  // Follows `todos` for as long as `owner` lives; `isLoading` is asked when a turn's events are due.
  TodoChangeFollower(TodoRepository& todos, QObject* owner, std::function<bool()> isLoading,
                     std::function<void(const Events&)> apply);

  // The owner's load has answered: the events it may have missed, in order, go to `apply`.
  void answered();
  // Forgets the events kept for a load: the owner's next load is read after them.
  void dropMissed() { missed_.clear(); }

 private:
  void receive(const TodoRepositoryEvent& event);
  void deliver();

  QObject* owner_;
  std::function<bool()> isLoading_;
  std::function<void(const Events&)> apply_;
  // Events of this turn of the event loop.
  Events pending_;
  bool deliveryQueued_ = false;
  // Events that arrived while a load ran, in order.
  Events missed_;
};

}  // namespace vellora
