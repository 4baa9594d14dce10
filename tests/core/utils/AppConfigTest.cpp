#include <gtest/gtest.h>

#include "core/utils/AppConfig.h"

using namespace vellora;

namespace {

TEST(AppConfigTest, RussianPagesSitAtTheRootAndOthersUnderTheirCode) {
  const QString base = AppConfig::siteUrl();
  ASSERT_FALSE(base.isEmpty());
  EXPECT_FALSE(base.endsWith('/'));
  EXPECT_EQ(AppConfig::privacyPolicyUrl("ru"), base + "/privacy");
  EXPECT_EQ(AppConfig::privacyPolicyUrl("en"), base + "/en/privacy");
  EXPECT_EQ(AppConfig::supportUrl("kk"), base + "/kk/support");
  EXPECT_EQ(AppConfig::supportUrl("ru"), base + "/support");
}

}  // namespace
