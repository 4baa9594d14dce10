#include <gtest/gtest.h>

#include "core/utils/DateFormats.h"
#include "features/localizations/notifiers/FormattingLocale.h"

namespace vellora {
namespace {

// Skeletons follow the formatting locale: its own order, separators and abbreviations, and a switch of
// language is seen by the next call.
TEST(DateFormatsTest, SkeletonsInTheFormattingLocale) {
  const QDateTime value(QDate(2025, 3, 4), QTime(7, 5), Qt::LocalTime);  // a Tuesday
  struct Case {
    const char* language;
    const char* skeleton;
    const char* expected;
  } const cases[] = {
      {"en", "MMMd", "Mar 4"},  {"en", "Hm", "07:05"},   {"en", "E d", "4 Tue"},
      {"ru", "MMMd", "4 мар."}, {"es", "MMMd", "4 mar"}, {"pt", "Hm", "07:05"},
  };
  for (const Case& c : cases) {
    FormattingLocale::apply(QString::fromLatin1(c.language));
    EXPECT_EQ(DateFormats::format(value, QString::fromLatin1(c.skeleton)), QString::fromUtf8(c.expected))
        << c.language << " " << c.skeleton;
  }
  EXPECT_TRUE(DateFormats::format(QDateTime(), QStringLiteral("Hm")).isEmpty());
  FormattingLocale::apply(QStringLiteral("en"));
}

// Patterns keep their own order in every language, and "LLLL" names a month on its own: Russian and Kazakh write
// it differently from the month of a date ("март", not "марта").
TEST(DateFormatsTest, PatternsKeepTheirOrderAndTheStandaloneMonth) {
  const QDateTime value(QDate(2025, 3, 4), QTime(7, 5), Qt::LocalTime);  // a Tuesday
  struct Case {
    const char* language;
    const char* pattern;
    const char* expected;
  } const cases[] = {
      {"en", "E d", "Tue 4"},  {"ru", "E d", "вт 4"},    {"pt", "E d", "ter. 4"},          {"ru", "LLLL", "март"},
      {"ru", "MMMM", "марта"}, {"kk", "LLLL", "Наурыз"}, {"ru", "LLLL yyyy", "март 2025"}, {"es", "LLLL", "marzo"},
  };
  for (const Case& c : cases) {
    FormattingLocale::apply(QString::fromLatin1(c.language));
    EXPECT_EQ(DateFormats::formatPattern(value, QString::fromLatin1(c.pattern)), QString::fromUtf8(c.expected))
        << c.language << " " << c.pattern;
  }
  EXPECT_TRUE(DateFormats::formatPattern(QDateTime(), QStringLiteral("E d")).isEmpty());
  FormattingLocale::apply(QStringLiteral("en"));
}

}  // namespace
}  // namespace vellora
