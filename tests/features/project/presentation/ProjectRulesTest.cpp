#include <gtest/gtest.h>

#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "features/project/presentation/NameRules.h"
#include "features/project/presentation/ProjectRules.h"
#include "features/project/presentation/StatusPalette.h"

namespace vellora::test {
namespace {

TEST(ProjectRulesTest, Initials) {
  const struct {
    const char* name;
    const char* initials;
  } cases[] = {
      {"my project", "MP"},
      {"Work", "WO"},
      {"x", "X"},
      {"", "?"},
      {"   ", "?"},
      {"  side   hustle  again ", "SH"},
      {"tab\tseparated", "TS"},
      {"über", "ÜB"},
      {"\xF0\x9F\x8E\xB8 band",
       "\xF0\x9F\x8E\xB8"
       "B"},  // a letter outside the BMP stays whole
      {"\xF0\x9F\x8E\xB8", "\xF0\x9F\x8E\xB8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProjectRules::initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
  }
}

TEST(ProjectRulesTest, FilterMatchesNamesIgnoringCaseInListOrder) {
  const std::vector<Project> projects = {{1, "My project", {}}, {2, "Home", {}}, {3, "PROJECT X", {}}, {4, "Home", {}}};
  const struct {
    const char* query;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {"", {1, 2, 3, 4}}, {"PRO", {1, 3}}, {"home", {2, 4}}, {"t x", {3}}, {"garden", {}}, {" ", {1, 3}},
  };
  for (const auto& c : cases) {
    std::vector<std::int64_t> ids;
    for (const Project& p : ProjectRules::filter(projects, QString::fromUtf8(c.query))) ids.push_back(p.id);
    EXPECT_EQ(ids, c.ids) << '"' << c.query << '"';
  }
}

TEST(ProjectRulesTest, DatesShowDayMonthYear) {
  EXPECT_EQ(ProjectRules::formatDate(QDateTime(QDate(2025, 3, 5), QTime(23, 59))), "05.03.2025");
  EXPECT_EQ(ProjectRules::formatDate(QDateTime(QDate(2024, 12, 31), QTime(0, 0))), "31.12.2024");
  // Stored times read back as UTC instants still show the local day.
  EXPECT_EQ(ProjectRules::formatDate(QDateTime(QDate(2025, 3, 4), QTime(23, 30), Qt::UTC)), "05.03.2025");
}

TEST(NameRulesTest, NamesAreTrimmedAndLimitedLikeTheirTables) {
  EXPECT_EQ(NameRules::projectNameMaxLength(), 255);
  EXPECT_EQ(NameRules::statusNameMaxLength(), 100);
  const QString empty = QStringLiteral("Cannot be empty");
  const struct {
    QString text;
    int maxLength;
    QString message;
  } cases[] = {
      {"", 255, empty},
      {"   \t ", 255, empty},
      {" Home ", 255, ""},
      {QString(255, u'a'), 255, ""},
      {" " + QString(255, u'a') + " ", 255, ""},  // spaces around do not count: the name is stored trimmed
      {QString(256, u'a'), 255, "Must at most be 255 characters long."},
      {QString(100, u'a'), 100, ""},
      {QString(101, u'a'), 100, "Must at most be 100 characters long."},
  };
  const auto english = lookupAppLocalizations(AppLocale::parse(QStringLiteral("en")));
  for (const auto& c : cases) {
    EXPECT_EQ(NameRules::validate(c.text, c.maxLength, *english), c.message) << c.text.size() << " / " << c.maxLength;
  }
  const auto russian = lookupAppLocalizations(AppLocale::parse(QStringLiteral("ru")));
  EXPECT_EQ(NameRules::validate(QString(101, u'a'), 100, *russian), "Не более 100 символов.");
  EXPECT_EQ(NameRules::validate(" ", 100, *russian), "Не может быть пустым");
}

TEST(StatusPaletteTest, PreselectionKeepsAColourOfItsOwn) {
  const QList<std::int64_t>& palette = StatusPalette::colors();
  ASSERT_EQ(palette.size(), 10);
  const struct {
    const char* name;
    std::optional<std::int64_t> current;
    std::int64_t selected;
    int swatches;
  } cases[] = {
      {"a new status", std::nullopt, 0xFFFFC300, 10},
      {"a palette colour", 0xFF4D96FF, 0xFF4D96FF, 10},
      {"the last palette colour", 0xFF2D3436, 0xFF2D3436, 10},
      {"the default In Progress colour", 0xFF4FC3F7, 0xFF4FC3F7, 11},
      {"a colour set from outside", 0x80123456, 0x80123456, 11},
  };
  for (const auto& c : cases) {
    const QList<std::int64_t> swatches = StatusPalette::swatchesFor(c.current);
    EXPECT_EQ(StatusPalette::preselected(c.current), c.selected) << c.name;
    EXPECT_EQ(swatches.size(), c.swatches) << c.name;
    EXPECT_EQ(swatches.count(c.selected), 1) << c.name << ": exactly one swatch shows the selected colour";
    EXPECT_EQ(swatches.mid(swatches.size() - 10), palette) << c.name << ": the palette follows in its order";
  }
}

}  // namespace
}  // namespace vellora::test
