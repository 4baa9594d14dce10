/*
 * Checks the heading of a timeline lane: its title and the colour of its dot. Both follow from the
 * lane's key, a kind plus an optional id, looked up in the delivered data; fixed titles such as
 * "No goal" come from the localized texts. One table runs each kind of lane through both
 * functions, with ids that are known, unknown and absent.
 */
#include <gtest/gtest.h>

#include "TaskRow.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/timeline/presentation/TimelineLaneHeading.h"

namespace vellora::test {
namespace {

// All times fall on one day, so the hour must be 0 to 23; QTime is invalid at 24.
QDateTime at(int hour) { return QDateTime(QDate(2025, 5, 3), QTime(hour, 0), Qt::LocalTime); }

Todo task(std::int64_t id, const char* title, int fromHour, int toHour) {
  return test::TaskRow(id).titled(QString::fromUtf8(title)).during(at(fromHour), at(toHour));
}

// Goal 10 "Launch" and untitled goal 11 (named "Ship" after its finish task), status 1 "To do" (blue) of project 1
// "Home".
TimelineData fixture() {
  TimelineData data;
  Goal launch;
  launch.id = 10;
  launch.title = QStringLiteral("Launch");
  Goal untitled;
  untitled.id = 11;
  untitled.title = QString();
  data.goals = {launch, untitled};
  // Goal names are held apart from the goals' own titles, which is how goal 11 can have a name
  // with its title empty. Goal 12 is in neither list.
  data.goalNames = {{10, QStringLiteral("Launch")}, {11, QStringLiteral("Ship")}};
  data.statuses = {{.id = 1, .name = "To do", .color = 0xFF2196F3, .projectId = 1}};
  Project home;
  home.id = 1;
  home.name = QStringLiteral("Home");
  data.projects = {home};
  return data;
}

TEST(TimelineLaneHeadingTest, TitleAndDotOfEachKindOfLane) {
  const TimelineData data = fixture();
  const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale("en"));
  // The untitled goal's tasks in the window: "Pack" ends last among them, but the goal is named after all its tasks.
  const std::vector<std::vector<Todo>> untitledRows = {{task(1, "Plan", 8, 9), task(2, "Pack", 10, 12)}};
  struct Case {
    const char* name;
    // Without an id the key stands for the tasks that have no such value; "urgent" and "all" take
    // no id at all.
    LaneKey key;
    // The lane's tasks, row by row. They must not influence the title: goal 12 gets the same rows
    // as goal 11 and still has an empty one.
    std::vector<std::vector<Todo>> rows;
    QString title;
    // A default QColor is invalid and stands for no dot. Goal lanes with an id have the same green
    // even when the goal is unknown, whereas an unknown status has no dot and project lanes have
    // none at all.
    QColor dot;
  } const cases[] = {
      {"a titled goal", {"goal", 10}, {}, "Launch", QColor(0xFF2FA866)},
      {"an untitled goal: as the goals page names it", {"goal", 11}, untitledRows, "Ship", QColor(0xFF2FA866)},
      {"an untitled goal without tasks in the window", {"goal", 11}, {}, "Ship", QColor(0xFF2FA866)},
      {"a goal the data does not name", {"goal", 12}, untitledRows, "", QColor(0xFF2FA866)},
      {"without a goal", {"goal", std::nullopt}, {}, "No goal", QColor()},
      {"a status", {"status", 1}, {}, "To do", QColor(0xFF2196F3)},
      {"an unknown status", {"status", 9}, {}, "", QColor()},
      {"without a status", {"status", std::nullopt}, {}, "No status", QColor()},
      {"urgent", {"urgent", std::nullopt}, {}, "Urgent", QColor(0xFFF44336)},
      {"high", {"priority", 2}, {}, "High", QColor(0xFFF44336)},
      {"medium", {"priority", 1}, {}, "Medium", QColor(0xFFFF9800)},
      {"low", {"priority", 0}, {}, "Low", QColor(0xFF4CAF50)},
      {"a project", {"project", 1}, {}, "Home", QColor()},
      {"an unknown project", {"project", 5}, {}, "—", QColor()},
      {"without a project", {"project", std::nullopt}, {}, "—", QColor()},
      {"every task", {"all", std::nullopt}, {}, "All tasks", QColor()},
  };
  for (const Case& c : cases) {
    const TimelineLane lane{c.key, c.rows};
    EXPECT_EQ(TimelineLaneHeading::title(lane, data, *texts), c.title) << c.name;
    // Takes the key alone, so the colour cannot depend on the tasks in the lane.
    EXPECT_EQ(TimelineLaneHeading::dotColor(c.key, data), c.dot) << c.name;
  }
}

}  // namespace
}  // namespace vellora::test
