/*
 * Turns a goal's tasks and the project's statuses into a progress count, legend entries and bar
 * colours, each in one pass over the tasks in their given order, and writes dates as month and
 * day. The first three keep nothing between calls; the date text keeps the pattern of the last
 * locale.
 */
#include "features/goals/presentation/GoalSummary.h"

#include <unicode/dtptngen.h>

#include <QLocale>
#include <memory>

#include "features/goals/GoalsLogging.h"

namespace vellora {

GoalProgress goalProgress(const GoalDetails& goal, const GoalStatuses& statuses) {
  GoalProgress progress;
  progress.total = int(goal.todos.size());
  for (const Todo& todo : goal.todos) {
    if (statuses.isDone(todo)) {
      ++progress.done;
    } else if (progress.next == nullptr) {
      progress.next = &todo;
    }
  }
  return progress;
}

std::vector<GoalLegendEntry> goalLegend(const GoalDetails& goal, const GoalStatuses& statuses) {
  std::vector<GoalLegendEntry> entries;
  for (const Todo& todo : goal.todos) {
    const TodoStatusData* status = statuses.of(todo);
    const std::optional<std::int64_t> id = status ? std::optional(status->id) : std::nullopt;
    // Two empty ids compare equal, which gathers the tasks without a known status in one entry.
    // Tasks with the statuses 3, none, 3 give two entries, with the counts 2 and 1.
    auto entry = std::ranges::find(entries, id, &GoalLegendEntry::statusId);
    if (entry == entries.end()) {
      entries.push_back({id, status ? status->name : QString(), statuses.color(todo), 0});
      entry = entries.end() - 1;
    }
    ++entry->count;
  }
  return entries;
}

std::vector<QColor> goalBarColors(const GoalDetails& goal, const GoalStatuses& statuses) {
  std::vector<QColor> colors;
  colors.reserve(goal.todos.size());
  for (const Todo& todo : goal.todos) {
    QColor color = statuses.color(todo);
    if (!statuses.isDone(todo)) color.setAlphaF(0.4f);
    colors.push_back(color);
  }
  return colors;
}

QString monthDayText(const QDateTime& date) {
  if (!date.isValid()) return {};
  // The locale's own order and punctuation come from ICU's pattern for the skeleton; Qt writes the date with it
  // in local time, from the same default locale. One pattern per locale: the generator is costly to build.
  static std::string patternLocale;
  static QString pattern;
  const icu::Locale& locale = icu::Locale::getDefault();
  if (pattern.isEmpty() || patternLocale != locale.getName()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    icu::UnicodeString best;
    if (U_SUCCESS(status)) best = generator->getBestPattern(icu::UnicodeString("MMMd"), status);
    if (U_FAILURE(status) || best.isEmpty()) {
      qCDebug(lcGoals).noquote() << "No month-day pattern for" << locale.getName() << u_errorName(status);
      pattern = QStringLiteral("MMM d");
    } else {
      // ICU and Qt both hold UTF-16, so the buffer is copied as it stands; the length goes with it
      // because ICU's buffer need not end in a null.
      pattern = QString(reinterpret_cast<const QChar*>(best.getBuffer()), best.length());
    }
    // Set after a failure too, so that the fallback pattern serves this locale without building a
    // generator on each call.
    patternLocale = locale.getName();
  }
  return QLocale().toString(date.toLocalTime().date(), pattern);
}

}  // namespace vellora
