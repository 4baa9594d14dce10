#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/di/ProviderScope.h"

namespace vellora {
namespace {

std::vector<std::string> events;

struct Named {
  explicit Named(std::string n) : name(std::move(n)) { events.push_back("build " + name); }
  ~Named() { events.push_back("drop " + name); }
  std::string name;
};

int builds = 0;
const Provider<Named> base([](ProviderScope&) {
  ++builds;
  return std::make_shared<Named>("base" + std::to_string(builds));
});
const Provider<Named> derived([](ProviderScope& scope) {
  return std::make_shared<Named>("derived over " + scope.read(base).name);
});
const Provider<Named> unimplemented([](ProviderScope&) -> std::shared_ptr<Named> {
  throw UnimplementedProviderError("no value outside the root scope");
});

class ProviderScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    builds = 0;
  }
};

TEST_F(ProviderScopeTest, BuildsOncePerScopeAndDropsInReverseOrder) {
  {
    ProviderScope scope;
    EXPECT_EQ(&scope.read(derived), &scope.read(derived));
    EXPECT_EQ(scope.read(derived).name, "derived over base1");
    EXPECT_EQ(builds, 1);
    ProviderScope other;
    EXPECT_EQ(other.read(base).name, "base2");
    events.clear();
  }
  // `other` goes first (declared later), then `scope` drops derived before the base it was built over.
  EXPECT_EQ(events, (std::vector<std::string>{"drop base2", "drop derived over base1", "drop base1"}));
}

TEST_F(ProviderScopeTest, OverrideAndUnimplementedBody) {
  ProviderScope scope;
  EXPECT_THROW(scope.read(unimplemented), UnimplementedProviderError);
  EXPECT_FALSE(scope.isBuilt(unimplemented));
  scope.overrideWith(unimplemented, std::make_shared<Named>("given"));
  EXPECT_EQ(scope.read(unimplemented).name, "given");
  scope.invalidate(unimplemented);
  EXPECT_EQ(scope.read(unimplemented).name, "given");
}

TEST_F(ProviderScopeTest, InvalidateRebuildsOnNextReadAndTellsWatchers) {
  ProviderScope scope;
  EXPECT_EQ(scope.read(base).name, "base1");
  std::vector<const void*> told;
  QObject::connect(&scope, &ProviderScope::invalidated, [&](const void* key) { told.push_back(key); });
  scope.invalidate(base);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(isProvider(told[0], base));
  EXPECT_FALSE(scope.isBuilt(base));
  EXPECT_EQ(scope.read(base).name, "base2");
}

}  // namespace
}  // namespace vellora
