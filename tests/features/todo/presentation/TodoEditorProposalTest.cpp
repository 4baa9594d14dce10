/*
 * Checks how a proposed task draft becomes form values. The first test covers the plain mapping
 * from a lead time to a preset. The second fills real form fields from a draft, offers the
 * reminder as a separate step, then reads the result back through the parameters a save would use.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "fakes/RecordingNotificationService.h"
#include "features/todo/data/TaskDraft.h"
#include "features/todo/presentation/TodoEditorFields.h"
#include "features/todo/presentation/TodoEditorProposal.h"

namespace vellora::test {
namespace {

using namespace std::chrono_literals;

QDateTime at(int day, int hour) { return QDateTime(QDate(2025, 5, day), QTime(hour, 0), Qt::LocalTime); }

TEST(TodoEditorProposalTest, TheNearestPresetKeepsTheShorterOneOnATie) {
  struct Case {
    std::chrono::milliseconds lead;
    std::chrono::seconds preset;
  };
  // 450 s is 150 s away from both 5 and 10 minutes, and 20 min is 10 minutes away from both 10 and
  // 30, so the shorter wins. A lead of 0 still yields 5 minutes, and 21 days comes down to 14.
  const Case cases[] = {
      {0ms, 5min}, {450s, 5min}, {20min, 10min}, {40min, 30min}, {6h, 1h}, {7 * 24h, 7 * 24h}, {21 * 24h, 14 * 24h},
  };
  for (const Case& c : cases) EXPECT_EQ(TodoEditorProposal::nearestPreset(c.lead), c.preset) << c.lead.count() << " ms";
}

// A form whose status the opener preset to 4 takes the proposal: its values, its status only when it has one, and
// its reminder only once notifications are permitted.
TEST(TodoEditorProposalTest, AProposalFillsTheFieldsKeepsAPresetStatusAndNeedsPermissionForItsReminder) {
  std::vector<std::string> journal;
  RecordingNotificationService notifications(journal);
  struct Case {
    const char* name;
    std::optional<std::int64_t> draftStatus;
    bool permitted;
    std::int64_t expectedStatus;
    QVariant expectedLead;
  };
  // The draft's lead of 20 min ties between 10 and 30 minutes, so the reminder expected is 10
  // minutes, held as 600 seconds. An invalid QVariant stands for no reminder.
  const Case cases[] = {
      {"no status: the opener's stays", std::nullopt, true, 4, QVariant::fromValue<qint64>(600)},
      {"a status replaces it", 6, true, 6, QVariant::fromValue<qint64>(600)},
      {"no permission: no reminder", std::nullopt, false, 4, QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notifications.permitted = c.permitted;
    TodoEditorFields fields;
    fields.setStatusId(4);
    const TaskDraft draft("Call Peter", std::nullopt, at(4, 10), at(4, 11), TodoPriority::medium, true, c.draftStatus,
                          20min);
    TodoEditorProposal::fill(draft, fields);
    TodoEditorProposal::offerReminder(*draft.notifyBefore(), fields, notifications);
    // The reminder is checked only after pending events have run.
    QCoreApplication::processEvents();
    const CreateTodoParams params = fields.createParams(std::nullopt);
    EXPECT_EQ(params.title, "Call Peter");
    EXPECT_EQ(params.startedAt, at(4, 10));
    EXPECT_EQ(params.completedAt, at(4, 11));
    EXPECT_EQ(params.priority, TodoPriority::medium);
    EXPECT_TRUE(params.isUrgent);
    EXPECT_EQ(params.statusId, c.expectedStatus);
    EXPECT_EQ(fields.notifyBefore()->value(), c.expectedLead);
  }
}

}  // namespace
}  // namespace vellora::test
