#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/onboarding/data/OnboardingService.h"

using namespace vellora;
using vellora::test::await;

namespace {

TEST(OnboardingServiceTest, CompletedOnlyWhenTheFlagHoldsTrue) {
  QTemporaryDir dir;
  auto storage = std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(dir.filePath("p.json")));
  OnboardingService service(storage);
  const QString key = OnboardingService::kCompletedKey;

  struct Case {
    const char* name;
    std::function<QFuture<void>()> store;
    bool expected;
  };
  const Case cases[] = {
      {"absent", [&] { return storage->remove(key); }, false},
      {"false", [&] { return storage->setBool(key, false); }, false},
      {"text \"true\"", [&] { return storage->setString(key, "true"); }, false},
      {"integer 1", [&] { return storage->setInt(key, 1); }, false},
      {"true", [&] { return storage->setBool(key, true); }, true},
  };
  for (const Case& c : cases) {
    await(c.store());
    EXPECT_EQ(await(service.isOnboardingCompleted()), c.expected) << c.name;
  }

  // Finishing rewrites a foreign value as the boolean, and the flag survives a restart.
  await(storage->setString(key, "yes"));
  await(service.setOnboardingCompleted());
  OnboardingService restarted(
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(dir.filePath("p.json"))));
  EXPECT_TRUE(await(restarted.isOnboardingCompleted()));
}

}  // namespace
