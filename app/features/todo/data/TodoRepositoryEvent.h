#pragma once

#include <QMetaType>
#include <variant>

#include "core/database/rows/Todo.h"

namespace vellora {

// A task was created; the row as stored.
struct TodoRepositoryAddEvent {
  Todo todo;
  friend bool operator==(const TodoRepositoryAddEvent&, const TodoRepositoryAddEvent&) = default;
};

// A task was updated, rescheduled or moved on the board; the row as stored after the change.
struct TodoRepositoryUpdateEvent {
  Todo todo;
  friend bool operator==(const TodoRepositoryUpdateEvent&, const TodoRepositoryUpdateEvent&) = default;
};

// A task was deleted; the row as it was read just before the deletion.
struct TodoRepositoryRemoveEvent {
  Todo todo;
  friend bool operator==(const TodoRepositoryRemoveEvent&, const TodoRepositoryRemoveEvent&) = default;
};

// One change notice of the task repository: exactly one of the three kinds above.
class TodoRepositoryEvent {
 public:
  using Kind = std::variant<TodoRepositoryAddEvent, TodoRepositoryUpdateEvent, TodoRepositoryRemoveEvent>;

  // An add event of an empty task; exists for Qt's meta-type system only.
  TodoRepositoryEvent() = default;
  TodoRepositoryEvent(TodoRepositoryAddEvent event) : kind_(std::move(event)) {}
  TodoRepositoryEvent(TodoRepositoryUpdateEvent event) : kind_(std::move(event)) {}
  TodoRepositoryEvent(TodoRepositoryRemoveEvent event) : kind_(std::move(event)) {}

  // The task the event is about, whatever its kind.
  [[nodiscard]] const Todo& todo() const {
    return std::visit([](const auto& event) -> const Todo& { return event.todo; }, kind_);
  }
  // The event as its kind, or null when it is of another kind.
  template <class Event>
  [[nodiscard]] const Event* as() const {
    return std::get_if<Event>(&kind_);
  }
  // For std::visit over the three kinds.
  [[nodiscard]] const Kind& kind() const { return kind_; }

  friend bool operator==(const TodoRepositoryEvent&, const TodoRepositoryEvent&) = default;

 private:
  Kind kind_;
};

}  // namespace vellora

Q_DECLARE_METATYPE(vellora::TodoRepositoryEvent)
