#include <gtest/gtest.h>

#include "core/utils/StringExtensions.h"

using namespace vellora;

namespace {

struct CapitalizeCase {
  const char* name;
  QString input;
  QString expected;
};

class StringExtensionsTest : public ::testing::TestWithParam<CapitalizeCase> {};

TEST_P(StringExtensionsTest, UpperCasesOnlyTheFirstCharacter) {
  EXPECT_EQ(StringExtensions::capitalize(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StringExtensionsTest,
    ::testing::Values(CapitalizeCase{"Empty", "", ""},
                      CapitalizeCase{"CyrillicMonth", QString::fromUtf8("январь 2025"),
                                     QString::fromUtf8("Январь 2025")},
                      CapitalizeCase{"KazakhMonth", QString::fromUtf8("қаңтар"), QString::fromUtf8("Қаңтар")},
                      CapitalizeCase{"RestUnchanged", "mAY", "MAY"}, CapitalizeCase{"AlreadyCapital", "May", "May"},
                      CapitalizeCase{"LeadingDigit", "1st of may", "1st of may"},
                      CapitalizeCase{"SharpS", QString::fromUtf8("ßtraße"), QString::fromUtf8("SStraße")},
                      // U+10428 DESERET SMALL LETTER LONG I is two UTF-16 units.
                      CapitalizeCase{"OutsideTheBmp", QString::fromUtf8("\xF0\x90\x90\xA8x"),
                                     QString::fromUtf8("\xF0\x90\x90\x80x")}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
