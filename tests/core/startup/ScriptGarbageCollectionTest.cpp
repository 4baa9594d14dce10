#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantList>
#include <memory>
#include <vector>

#include "core/startup/ScriptGarbageCollection.h"

using namespace vellora;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kGrowth = ScriptGarbageCollection::kGrowthBytes;

// The heap readings a collection sees: the checks' readings in turn, and what a collection leaves.
struct Case {
  const char* name;
  std::vector<std::size_t> checks;  // one reading per check, after the reading at construction (100 MiB)
  std::size_t afterCollection;      // what a collection leaves in use
  int collections;
  int handBacks;
};

TEST(ScriptGarbageCollectionTest, CollectsOncePerGrowthAboveWhatTheLastCollectionLeft) {
  const std::size_t base = 100 * kMiB;
  const Case cases[] = {
      {"below the growth: nothing", {base + kGrowth - 1, base + kGrowth / 2}, base, 0, 0},
      {"at the growth: collected and handed back", {base + kGrowth}, base, 1, 1},
      {"garbage that comes back: each time it has grown",
       {base + kGrowth, base + kGrowth / 2, base + kGrowth},
       base,
       2,
       2},
      // Nothing freed: the mark moves up, so the next collection waits for another growth.
      {"growth that is not garbage: once per growth",
       {base + kGrowth, base + kGrowth + kMiB, base + 2 * kGrowth - kMiB},
       base + kGrowth,
       1,
       1},
      // A page that gave back what it built: its pages go back to the system, and growth counts from there.
      {"freed elsewhere: handed back, and the mark goes down",
       {base - kGrowth / 2, base - kGrowth, base - kGrowth + kGrowth / 2, base},
       base,
       1,
       2},
  };
  for (const Case& c : cases) {
    std::size_t reading = base;
    int collected = 0;
    int handedBack = 0;
    ScriptGarbageCollection collection(
        [&] {
          ++collected;
          reading = c.afterCollection;
        },
        [&] { return reading; }, [&] { ++handedBack; });
    for (std::size_t value : c.checks) {
      reading = value;
      collection.check();
    }
    EXPECT_EQ(collected, c.collections) << c.name;
    EXPECT_EQ(collection.collections(), c.collections) << c.name;
    EXPECT_EQ(handedBack, c.handBacks) << c.name;
  }
}

// A list property's copies live in the allocator's heap, out of the engine's sight: a binding that follows a list
// property that keeps changing (a page's links while an agent renames its tasks) leaves garbage the engine does
// not collect by itself, and the check gives it back.
class ListHolder : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList links READ links NOTIFY linksChanged)

 public:
  [[nodiscard]] QVariantList links() const { return links_; }
  // A fresh list of 2,000 pairs, as a model makes one on every change.
  void replace() {
    QVariantList links;
    for (int i = 0; i < 2000; ++i) links.append(QVariant(QVariantList{i, i + 1}));
    links_ = std::move(links);
    emit linksChanged();
  }

 signals:
  void linksChanged();

 private:
  QVariantList links_;
};

TEST(ScriptGarbageCollectionTest, GivesBackTheCopiesOfListsThatBindingsFollow) {
  QQmlEngine engine;
  ListHolder holder;
  engine.rootContext()->setContextProperty("holder", &holder);
  QQmlComponent component(&engine);
  component.setData("import QtQml\nQtObject { property var links: holder.links }", QUrl());
  std::unique_ptr<QObject> follower(component.create());
  ASSERT_NE(follower, nullptr) << qPrintable(component.errorString());
  ScriptGarbageCollection collection([&engine] { engine.collectGarbage(); });
  const std::size_t before = ScriptGarbageCollection::allocatorBytesInUse();
  for (int change = 0; change < 200; ++change) holder.replace();
  const std::size_t grown = ScriptGarbageCollection::allocatorBytesInUse();
  ASSERT_GE(grown, before + ScriptGarbageCollection::kGrowthBytes) << "the changes left no garbage to collect";

  collection.check();
  EXPECT_EQ(collection.collections(), 1);
  EXPECT_LT(ScriptGarbageCollection::allocatorBytesInUse(), before + (grown - before) / 4)
      << "the collection gave back less than three quarters of the garbage";
}

}  // namespace

#include "ScriptGarbageCollectionTest.moc"
