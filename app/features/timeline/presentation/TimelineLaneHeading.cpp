/*
 * Turns a lane's key back into the title and dot colour of its header, by looking its id up in the
 * data the lanes were collected from. Both functions compare the kind strings that the lane
 * collectors write, so a new or renamed kind has to be handled here too; one that neither knows
 * falls through to the title of the lane of every task and to an invalid colour.
 */
#include "features/timeline/presentation/TimelineLaneHeading.h"

#include <algorithm>

#include "core/theme/ColorMath.h"
#include "features/todo/presentation/TodoPriorityIcon.h"
#include "generated/AppLocalizations.h"

namespace vellora::TimelineLaneHeading {

QString title(const TimelineLane& lane, const TimelineData& data, const AppLocalizations& t) {
  const LaneKey& key = lane.key;
  if (key.kind == u"goal") {
    if (!key.id) return t.timelineNoGoal();
    const auto name = data.goalNames.find(*key.id);
    return name != data.goalNames.end() ? name->second : QString();
  }
  if (key.kind == u"status") {
    if (!key.id) return t.timelineNoStatus();
    for (const TodoStatusData& status : data.statuses)
      if (status.id == *key.id) return status.name;
    return {};
  }
  if (key.kind == u"urgent") return t.urgent();
  if (key.kind == u"priority") {
    // The collector opens a lane for a priority outside these three cases as well; such a value
    // matches none of them and ends at the last return.
    switch (TodoPriority(key.id.value_or(0))) {
      case TodoPriority::high:
        return t.high();
      case TodoPriority::medium:
        return t.medium();
      case TodoPriority::low:
        return t.low();
    }
  }
  if (key.kind == u"project") {
    for (const Project& project : data.projects)
      if (key.id && project.id == *key.id) return project.name;
    // The id is tested inside the loop, so a project lane without an id gets the dash too.
    return QStringLiteral("—");
  }
  return t.timelineAll();
}

QColor dotColor(const LaneKey& key, const TimelineData& data) {
  if (key.kind == u"status" && key.id) {
    for (const TodoStatusData& status : data.statuses)
      if (status.id == *key.id) return argb(QRgb(status.color));
    return {};
  }
  if (key.kind == u"urgent") return argb(0xFFF44336);
  if (key.kind == u"priority") {
    switch (const auto priority = TodoPriority(key.id.value_or(0))) {
      case TodoPriority::high:
      case TodoPriority::medium:
      case TodoPriority::low:
        return TodoPriorityIcon::color(TodoPriorityLevel::fromTodoPriority(priority));
    }
  }
  if (key.kind == u"goal" && key.id) return argb(0xFF2FA866);
  return {};
}

}  // namespace vellora::TimelineLaneHeading
