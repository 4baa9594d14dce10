#include <gtest/gtest.h>

#include "TodoRepositoryFixture.h"
#include "features/todo/data/GetAllTodosParams.h"

namespace vellora::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

TEST(TodoParamsTest, CreateRowStoresTheReminderAsStartMinusLead) {
  CreateTodoParams params = newTask("Buy milk");
  params.startedAt = local(5, 3, 10);
  params.notifyBefore = minutes(15);
  const TodosCompanion row = params.toCompanion();
  EXPECT_EQ(row.notificationAt.value(), local(5, 3, 9, 45));
  EXPECT_EQ(row.projectId.value(), 1);
  EXPECT_TRUE(row.description.present() && row.description.isNull());
  // Left to the table's defaults.
  EXPECT_FALSE(row.id.present());
  EXPECT_FALSE(row.createdAt.present());
  EXPECT_FALSE(row.position.present());

  params.notifyBefore.reset();
  EXPECT_FALSE(params.toCompanion().notificationAt.present());
}

TEST(TodoParamsTest, UpdateFromTodoKeepsTheLeadAcrossANewStart) {
  Todo stored;
  stored.id = 4;
  stored.title = "Call";
  stored.startedAt = local(5, 3, 10);
  stored.completedAt = local(5, 3, 11);
  stored.notificationAt = local(5, 3, 9);
  stored.statusId = 2;
  stored.projectId = 1;
  stored.position = 3;
  const UpdateTodoParams params = UpdateTodoParams::fromTodo(stored);
  EXPECT_EQ(params.notifyBefore, hours(1));
  EXPECT_TRUE(params.relatedTodoIds.empty());

  const UpdateTodoParams later = params.copyWith({.startedAt = local(5, 3, 12)}, {7});
  const TodosCompanion row = later.toCompanion();
  EXPECT_EQ(row.notificationAt.value(), local(5, 3, 11));
  EXPECT_EQ(row.statusId.value(), 2);
  EXPECT_EQ(later.relatedTodoIds, std::vector<std::int64_t>{7});
  // An update never moves a task to another project or board place, nor touches its own time stamps.
  EXPECT_FALSE(row.projectId.present());
  EXPECT_FALSE(row.position.present());
  EXPECT_FALSE(row.createdAt.present());
  EXPECT_FALSE(row.updatedAt.present());
}

TEST(TodoParamsTest, UpdateRowWritesEmptyValuesAsNull) {
  UpdateTodoParams params{.id = 4, .title = "Call", .startedAt = local(5, 3, 10), .completedAt = local(5, 3, 11)};
  const TodosCompanion row = params.toCompanion();
  for (bool isNull : {row.description.isNull(), row.statusId.isNull(), row.notificationAt.isNull()}) {
    EXPECT_TRUE(isNull);
  }
}

TEST(TodoParamsTest, CopyWithReplacesOnlyWhatIsGiven) {
  const UpdateTodoParams base{.id = 4,
                              .title = "Call",
                              .description = QStringLiteral("About it"),
                              .startedAt = local(5, 3, 10),
                              .completedAt = local(5, 3, 11),
                              .notifyBefore = minutes(5),
                              .priority = TodoPriority::medium,
                              .isUrgent = true,
                              .statusId = 2,
                              .relatedTodoIds = {1, 2}};
  UpdateTodoParams expected = base;
  expected.relatedTodoIds = {};
  EXPECT_EQ(base.copyWith({}, {}), expected);

  const UpdateTodoParams changed =
      base.copyWith({.title = QStringLiteral("Call back"), .priority = TodoPriority::high, .isUrgent = false}, {9});
  expected.title = "Call back";
  expected.priority = TodoPriority::high;
  expected.isUrgent = false;
  expected.relatedTodoIds = {9};
  EXPECT_EQ(changed, expected);
}

TEST(TodoParamsTest, ListQueryCopyKeepsTheProjectUnlessGivenOne) {
  const GetAllTodosParams base{
      .search = "milk", .priorities = {TodoPriority::low}, .statusIds = {3}, .projectId = 2, .isUrgent = true};
  EXPECT_EQ(base.copyWith(std::nullopt), base);
  GetAllTodosParams expected = base;
  expected.projectId = 5;
  EXPECT_EQ(base.copyWith(5), expected);
}

}  // namespace
}  // namespace vellora::test
