/*
 * Text helpers for the project chooser: badge letters, search by name and dates as text. They keep
 * no project data between calls.
 */
#include "features/project/presentation/ProjectRules.h"

#include <QRegularExpression>

namespace vellora {

namespace {
// The first `count` characters, never splitting a surrogate pair.
QString leading(const QString& word, int count) {
  int end = 0;
  // `taken` counts characters while `end` counts UTF-16 units: for an emoji stored as a pair, a
  // count of 1 moves `end` to 2. A surrogate without its partner counts as one character.
  for (int taken = 0; taken < count && end < word.size(); ++taken) {
    end += (word[end].isHighSurrogate() && end + 1 < word.size() && word[end + 1].isLowSurrogate()) ? 2 : 1;
  }
  return word.left(end);
}
}  // namespace

QString ProjectRules::initials(const QString& name) {
  static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
  const QStringList parts = name.trimmed().split(kSpaces, Qt::SkipEmptyParts);
  if (parts.isEmpty()) return QStringLiteral("?");
  const QString letters = parts.size() >= 2 ? leading(parts[0], 1) + leading(parts[1], 1) : leading(parts[0], 2);
  return letters.toUpper();
}

std::vector<Project> ProjectRules::filter(const std::vector<Project>& projects, const QString& query) {
  if (query.isEmpty()) return projects;
  const QString q = query.toLower();
  std::vector<Project> found;
  for (const Project& project : projects) {
    if (project.name.toLower().contains(q)) found.push_back(project);
  }
  return found;
}

QString ProjectRules::formatDate(const QDateTime& date) {
  // The day is taken after converting to local time: 23:30 UTC on 4 March shows as 05.03 at UTC+1.
  const QDate day = date.toLocalTime().date();
  return QStringLiteral("%1.%2.%3")
      .arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.year());
}

}  // namespace vellora
