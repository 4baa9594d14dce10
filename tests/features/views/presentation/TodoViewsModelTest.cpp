/*
 * Drives the model behind the view switches through a provider scope whose container holds a view
 * service on fake in-memory storage. A switch goes from the model to the service and its storage,
 * and the enabled set follows later, so the tests wait for the model first and then compare the
 * stored text.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "features/views/data/ViewService.h"
#include "features/views/presentation/TodoViewsModel.h"

namespace vellora::test {
namespace {

class TodoViewsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The override has to be in place before the model gets the scope, so that the model finds the
    // service over the fake storage.
    scope.overrideWith(dependProvider, std::make_shared<RootContainer>(
                                           RootContainer{.viewService = std::make_shared<ViewService>(storage)}));
    model.setScope(scope);
    ASSERT_TRUE(waitUntil([&] { return model.enabledViews().size() == 7; }));
  }
  // Throws when the key is missing or holds another type, so a comparison with "" also proves that
  // an empty text was really stored.
  QString stored() const { return std::get<QString>(storage->values.at(QStringLiteral("active_todo_views"))); }

  std::shared_ptr<FakeLocaleStorage> storage = std::make_shared<FakeLocaleStorage>();
  // Declared before the model so that it outlives it: members are destroyed in reverse order.
  ProviderScope scope;
  TodoViewsModel model;
};

TEST_F(TodoViewsModelTest, RowsFollowTheViewOrderWithFixedLabels) {
  QStringList labels;
  QStringList views;
  for (const QVariant& row : TodoViewsModel::views()) {
    labels << row.toMap().value("label").toString();
    views << row.toMap().value("view").toString();
  }
  EXPECT_EQ(labels, (QStringList{"Calendar", "List", "Kanban", "Graph", "Goals", "Timeline", "AI Chat"}));
  EXPECT_EQ(views, (QStringList{"calendar", "list", "kanban", "graph", "goals", "timeline", "chat"}));
}

TEST_F(TodoViewsModelTest, SwitchesFlipOnceTheSetIsStored) {
  model.setViewEnabled("kanban", false);
  ASSERT_TRUE(waitUntil([&] { return !model.enabledViews().contains("kanban"); }));
  EXPECT_EQ(stored(), "calendar,list,graph,goals,timeline,chat");
  model.setViewEnabled("kanban", true);
  ASSERT_TRUE(waitUntil([&] { return model.enabledViews().contains("kanban"); }));
  EXPECT_EQ(stored(), "calendar,list,graph,goals,timeline,chat,kanban");

  // Every view may go, the last one too.
  for (const QString& view : model.enabledViews()) model.setViewEnabled(view, false);
  // The removals above are started without waiting for one another, so an empty set at the end
  // shows that none overwrote another's result.
  ASSERT_TRUE(waitUntil([&] { return model.enabledViews().isEmpty(); }));
  EXPECT_EQ(stored(), "");
}

}  // namespace
}  // namespace vellora::test
