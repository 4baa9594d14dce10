#include "features/todo/data/CreateTodoParams.h"

#include "core/database/tables/Todos.h"

namespace vellora {

TodosCompanion CreateTodoParams::toCompanion() const {
  TodosCompanion row = TodosCompanion::insert(title, startedAt, completedAt);
  row.description = description;
  row.priority = priority;
  row.isUrgent = isUrgent;
  row.statusId = statusId;
  row.projectId = projectId;
  // Without a lead the column stays out of the insert and its default (NULL) applies.
  if (notifyBefore) row.notificationAt = startedAt.addDuration(-*notifyBefore);
  return row;
}

void CreateTodoParams::validate() const { vellora::validate(toCompanion(), true); }

}  // namespace vellora
