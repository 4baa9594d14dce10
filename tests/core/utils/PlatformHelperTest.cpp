#include "core/utils/PlatformHelper.h"

#include <gtest/gtest.h>

using namespace vellora;

namespace {

TEST(PlatformHelperTest, ReportsTheDesktopPlatformOfThisBuild) { EXPECT_EQ(PlatformHelper::type(), PlatformType::linux); }

}  // namespace
