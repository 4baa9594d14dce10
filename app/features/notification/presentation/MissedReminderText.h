#pragma once

#include <QDateTime>
#include <QString>

#include "generated/AppLocalizations.h"

namespace vellora {

// The body of a reminder shown late because its time passed while the application was not running: a first
// line that says it was missed and when ("Missed reminder · Yesterday at 21:30"), then the stored body. Such a
// reminder is at most a day old, so its day is today or yesterday as seen from `now`.
[[nodiscard]] QString missedReminderBody(const AppLocalizations& texts, const QDateTime& at, const QDateTime& now,
                                         const QString& body);

}  // namespace vellora
