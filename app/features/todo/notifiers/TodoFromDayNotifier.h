#pragma once

#include "core/di/StateHolder.h"
#include "features/todo/notifiers/TodoFromDayState.h"

namespace vellora {

class TodoRepository;

// The tasks of a project between two days, for the calendar. It reloads its range after every change event,
// keeping the loaded tasks until the new ones are in, so the calendar never blanks while it catches up.
class TodoFromDayNotifier : public StateHolder<TodoFromDayState> {
 public:
  // The repository outlives the notifier.
  explicit TodoFromDayNotifier(TodoRepository& todos, QObject* parent = nullptr);

  // Loading, then the tasks that start or end between 00:00:00 of `from`'s day and 23:59:59 of `to`'s.
  QFuture<void> fetch(const QDateTime& from, const QDateTime& to, std::int64_t projectId);

  // The loaded tasks that touch the calendar day of `day` (start or end in it, or span it), in list order; empty
  // unless loaded.
  [[nodiscard]] std::vector<Todo> getFromDay(const QDateTime& day) const;
  // True when a task from `start` to `end` touches `day`: starts or ends within 00:00:00 to 23:59:59 (whole
  // seconds) of it, local time, or starts before and ends after.
  [[nodiscard]] static bool touchesDay(const QDateTime& start, const QDateTime& end, const QDate& day);

 private:
  // Reloads the loaded range in place; nothing unless loaded.
  void refresh();
  void answered() override;

  TodoRepository& todos_;
  // A change came while the range was loading; the answer may miss it.
  bool changedDuringLoad_ = false;
};

}  // namespace vellora
