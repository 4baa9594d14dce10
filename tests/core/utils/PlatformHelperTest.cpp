#include <gtest/gtest.h>

#include "core/utils/PlatformHelper.h"

using namespace vellora;

namespace {

TEST(PlatformHelperTest, ReportsTheDesktopPlatformOfThisBuild) {
  EXPECT_EQ(PlatformHelper::type(), PlatformType::linux);
}

}  // namespace
