/*
 * Gathers change events in pending_ and hands them on in batches from a single queued call. A
 * batch goes to apply_ or, while the owner is loading, into missed_, where it waits until answered
 * passes it on.
 */
#include "features/todo/notifiers/TodoChangeFollower.h"

#include <iterator>
#include <utility>

#include "features/todo/data/TodoRepository.h"

namespace vellora {

TodoChangeFollower::TodoChangeFollower(TodoRepository& todos, QObject* owner, std::function<bool()> isLoading,
                                       std::function<void(const Events&)> apply)
    : owner_(owner), isLoading_(std::move(isLoading)), apply_(std::move(apply)) {
  QObject::connect(&todos, &TodoRepository::changed, owner_,
                   [this](const TodoRepositoryEvent& event) { receive(event); });
}

void TodoChangeFollower::receive(const TodoRepositoryEvent& event) {
  pending_.push_back(event);
  if (std::exchange(deliveryQueued_, true)) return;
  // The events the endpoint's thread and the database worker queued meanwhile are delivered before this runs.
  QMetaObject::invokeMethod(
      owner_, [this] { deliver(); }, Qt::QueuedConnection);
}

void TodoChangeFollower::deliver() {
  // Both the flag and pending_ are reset before apply_ runs, so an event received during that call
  // queues a delivery of its own instead of being lost.
  deliveryQueued_ = false;
  Events events = std::exchange(pending_, {});
  if (isLoading_()) {
    missed_.insert(missed_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    return;
  }
  apply_(events);
}

void TodoChangeFollower::answered() {
  if (!missed_.empty()) apply_(std::exchange(missed_, {}));
}

}  // namespace vellora
