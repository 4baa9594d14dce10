/*
 * Checks how the set of enabled views is read from one stored comma-separated text, changed, and
 * passed on to a live notifier. The fixture puts real storage on a preferences file in a temporary
 * folder, so the tests compare both the parsed views and the exact text behind them. The service
 * tests come first; the notifier tests reuse the same fixture and add what the notifier keeps in
 * memory: when its state changes, how often it signals, and how it can differ from the stored set
 * until a restart.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestHelpers.h"
#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/views/data/ViewService.h"
#include "features/views/notifiers/TodoViewNotifier.h"

using namespace vellora;
using vellora::test::await;

namespace {

// Keeps the order of the views, so comparing two results checks their order as well as their
// members.
QStringList names(const std::vector<TodoView>& views) {
  QStringList out;
  for (TodoView view : views) out.append(todoViewName(view));
  return out;
}

// The order counts: it is the expected result when nothing is stored, and the provider test drops
// the last name to get the set without chat.
const QStringList kAllNames{"calendar", "list", "kanban", "graph", "goals", "timeline", "chat"};

class ViewServiceTest : public ::testing::Test {
 protected:
  // Each call builds a new PreferenceStore on the same path, which lets a test stand in for a
  // restart by opening the storage a second time.
  std::shared_ptr<LocaleStorage> openStorage() const {
    return std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(dir.filePath("preferences.json")));
  }
  std::optional<QString> stored() const { return storage->getString(ViewService::kActiveViewsKey); }

  // These three members must stay in this order: openStorage() needs the folder's path, and the
  // service is built from the storage.
  QTemporaryDir dir;
  std::shared_ptr<LocaleStorage> storage = openStorage();
  ViewService service{storage};
};

TEST_F(ViewServiceTest, StoredTextReadsAsTheSetOfNamedViewsInFirstOrder) {
  struct Case {
    const char* name;
    std::optional<QString> stored;
    QStringList expected;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, kAllNames},
      {"empty text", QString(""), kAllNames},
      {"unknown and empty pieces dropped", QString("list,foo,,chat"), {"list", "chat"}},
      {"names are case-sensitive", QString("List"), {}},
      {"no piece names a view", QString(",,"), {}},
      {"repeats count once", QString("kanban,calendar,kanban"), {"kanban", "calendar"}},
      {"nothing is trimmed", QString(" list,chat "), {}},
      {"stored order is kept", QString("chat,goals,list"), {"chat", "goals", "list"}},
  };
  for (const Case& c : cases) {
    if (c.stored) {
      await(storage->setString(ViewService::kActiveViewsKey, *c.stored));
    } else {
      // The cases share one storage, so the text of an earlier case has to be removed for this one
      // to see no value.
      await(storage->remove(ViewService::kActiveViewsKey));
    }
    EXPECT_EQ(names(await(service.getActiveViews())), c.expected) << c.name;
  }
}

TEST_F(ViewServiceTest, TogglesBuildOnTheStoredSetAndAnEmptySetComesBackAsAllViews) {
  await(service.removeView(TodoView::kanban));
  // With nothing stored, a removal starts from all seven views and writes the remaining six.
  EXPECT_EQ(stored(), QString("calendar,list,graph,goals,timeline,chat"));
  await(service.addView(TodoView::kanban));
  // A view that is switched on again goes to the end and does not return to its old place between
  // list and graph.
  EXPECT_EQ(stored(), QString("calendar,list,graph,goals,timeline,chat,kanban"));

  // Adding an enabled view and removing a disabled one write nothing.
  await(storage->setString(ViewService::kActiveViewsKey, "list,list"));
  await(service.addView(TodoView::list));
  await(service.removeView(TodoView::chat));
  // The doubled name is what reveals a write: a rewritten set would hold "list" once, so the
  // unchanged text shows that both calls left it alone.
  EXPECT_EQ(stored(), QString("list,list"));

  await(service.removeView(TodoView::list));
  EXPECT_EQ(stored(), QString(""));
  EXPECT_EQ(names(await(service.getActiveViews())), kAllNames);
  // Switching a view on again after the last one went off keeps just that view.
  await(service.addView(TodoView::goals));
  // Empty text reads as all views, yet adding to it gives one view, not seven: the addition builds
  // on the empty stored set.
  EXPECT_EQ(stored(), QString("goals"));
}

TEST_F(ViewServiceTest, AValueOfAnotherTypeFailsTheFuture) {
  await(storage->setInt(ViewService::kActiveViewsKey, 3));
  // Reading and adding both need the stored text, so an integer under the key makes each future
  // end in an error.
  EXPECT_FALSE(vellora::test::errorOf(service.getActiveViews()).empty());
  EXPECT_FALSE(vellora::test::errorOf(service.addView(TodoView::list)).empty());
}

class TodoViewNotifierTest : public ViewServiceTest {
 protected:
  std::shared_ptr<TodoViewNotifier> make() {
    return std::make_shared<TodoViewNotifier>(std::make_shared<ViewService>(storage));
  }
};

TEST_F(TodoViewNotifierTest, StartsWithAllViewsThenTakesTheStoredSet) {
  await(storage->setString(ViewService::kActiveViewsKey, "timeline,list"));
  auto notifier = make();
  // The stored set arrives some time after construction, so the state is polled.
  ASSERT_TRUE(vellora::test::waitUntil([&] { return notifier->viewNames() == QStringList{"timeline", "list"}; }));
}

TEST_F(TodoViewNotifierTest, RemovingEveryViewLeavesAnEmptyLiveSetAndAllViewsAfterARestart) {
  auto notifier = make();
  ASSERT_TRUE(vellora::test::waitUntil([&] { return notifier->viewNames() == kAllNames; }));
  int changes = 0;
  QObject::connect(notifier.get(), &TodoViewNotifier::stateChanged, [&] { ++changes; });
  for (TodoView view : kAllTodoViews) await(notifier->removeView(view));
  EXPECT_TRUE(notifier->state().empty());
  // One signal for each of the seven removals; the two additions below bring the count to nine.
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(stored(), QString(""));

  await(notifier->addView(TodoView::goals));
  await(notifier->addView(TodoView::goals));
  EXPECT_EQ(notifier->viewNames(), QStringList{"goals"});
  EXPECT_EQ(changes, 9);  // an unchanged set still notifies

  auto restarted = std::make_shared<TodoViewNotifier>(std::make_shared<ViewService>(openStorage()));
  // Only the stored text can give this single view, since a notifier without it would show all
  // seven.
  ASSERT_TRUE(vellora::test::waitUntil([&] { return restarted->viewNames() == QStringList{"goals"}; }));
}

TEST_F(TodoViewNotifierTest, AFailedWriteFailsTheFutureAndLeavesTheStateAsItWas) {
  // A plain file where the preference folder should be makes every write fail.
  QFile blocker(dir.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto unwritable =
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(dir.filePath("blocker/p.json")));
  TodoViewNotifier notifier(std::make_shared<ViewService>(unwritable));
  EXPECT_FALSE(vellora::test::errorOf(notifier.removeView(TodoView::chat)).empty());
  EXPECT_EQ(notifier.viewNames(), kAllNames);
}

TEST_F(TodoViewNotifierTest, TheProviderBuildsOneNotifierOverTheContainersViewService) {
  ProviderScope scope;
  auto viewService = std::make_shared<ViewService>(storage);
  scope.overrideWith(dependProvider, std::make_shared<RootContainer>(RootContainer{.viewService = viewService}));
  // Equal addresses mean that the second read returned the notifier built by the first.
  EXPECT_EQ(&scope.read(todoViewNotifier), &scope.read(todoViewNotifier));
  await(scope.read(todoViewNotifier).removeView(TodoView::chat));
  // Chat is the last of the names, so leaving out the final element gives the six expected views.
  EXPECT_EQ(names(await(viewService->getActiveViews())), QStringList(kAllNames.begin(), kAllNames.end() - 1));
}

}  // namespace
