#include "features/todo/data/TaskTimes.h"

#include <string>

#include "features/todo/data/TodoRepository.h"

namespace vellora {

bool isTaskTime(const QDateTime& time) {
  if (!time.isValid()) return false;
  // A local value holds its wall-clock date already; any other is seen as the local clock would show it.
  const int year = (time.timeSpec() == Qt::LocalTime ? time : time.toLocalTime()).date().year();
  return year >= 1 && year <= 9999;
}

void requireTaskTime(const QDateTime& time, std::string_view field) {
  if (!time.isValid() || isTaskTime(time)) return;
  throw TodoRepositoryError(std::string(field) + " must lie between the years 1 and 9999");
}

}  // namespace vellora
