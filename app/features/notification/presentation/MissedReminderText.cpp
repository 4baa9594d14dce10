/*
 * Builds the text of a late reminder from its time and stored body.
 */
#include "features/notification/presentation/MissedReminderText.h"

namespace vellora {

QString missedReminderBody(const AppLocalizations& texts, const QDateTime& at, const QDateTime& now,
                           const QString& body) {
  const QDateTime local = at.toLocalTime();
  // The clock format of the reminder bodies themselves.
  const QString time = local.toString(QStringLiteral("HH:mm"));
  // A day other than today is taken as yesterday, which holds only within the 24-hour window: at
  // 08:00 on Tuesday the oldest reminder is from 08:00 on Monday.
  const QString when = local.date() == now.toLocalTime().date() ? texts.today_time(time) : texts.yesterday_time(time);
  const QString marker = texts.reminderMissed(when);
  return body.isEmpty() ? marker : marker + u'\n' + body;
}

}  // namespace vellora
