#pragma once

#include <QColor>
#include <QString>

#include "features/timeline/data/TimelineData.h"
#include "features/timeline/presentation/TimelineLanes.h"

namespace vellora {

class AppLocalizations;

// What a lane's header shows besides its count: its title and the colour of its dot, read from the data the
// lanes were formed from.
namespace TimelineLaneHeading {

// A goal's name as the goals page shows it (TimelineData::goalNames; "" for a goal it does not know), a status's
// or project's name, the priority's or "Urgent" label, or the message of a lane without a goal, without a status
// or of every task. A project lane whose project is unknown reads "—"; a status lane whose status is unknown, "".
[[nodiscard]] QString title(const TimelineLane& lane, const TimelineData& data, const AppLocalizations& texts);
// The status's colour, a priority's colour (urgent is red), the green of goals; invalid (no dot) for a lane
// without a goal, without a known status, of a project or of every task.
[[nodiscard]] QColor dotColor(const LaneKey& key, const TimelineData& data);

}  // namespace TimelineLaneHeading

}  // namespace vellora
