/*
 * Checks how the language picker's view model turns locales into wheel rows and rows back into
 * locale switches. A test puts a value in the fake storage, builds a LocaleChanger on it and hands
 * that changer to the model, in this order, because the changer takes its start locale from
 * storage when it is built. A row is the zero-based position in the list of names.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "fakes/FakeLocaleStorage.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "features/localizations/presentation/LanguageViewModel.h"

namespace vellora {
namespace {

using test::FakeLocaleStorage;

// The order matters as much as the texts: Español has index 3 here, and the stored locale "es"
// must start the wheel on row 3.
const QStringList kNames{"English", "Русский", "Қазақша", "Español", "Português", "Português (Brasil)", "Мяуский"};

TEST(LanguageViewModelTest, ListsTheSevenLocalesInTheirOwnLanguages) {
  const LanguageViewModel model;
  EXPECT_EQ(model.names(), kNames);
  EXPECT_EQ(LanguageViewModel::locales().size(), 7);
  EXPECT_EQ(model.initialItemIndex(), 0);  // no switch yet
}

struct StartRowCase {
  const char* stored;
  int row;
};

class StartRowTest : public ::testing::TestWithParam<StartRowCase> {};

TEST_P(StartRowTest, TheWheelStartsOnTheCurrentLocale) {
  FakeLocaleStorage storage;
  storage.values["locale"] = QString::fromUtf8(GetParam().stored);
  LocaleChanger changer(storage);
  LanguageViewModel model;
  // The spy has to exist before the setter runs, or the single signal it should count would be
  // missed.
  QSignalSpy changed(&model, &LanguageViewModel::localeChangerChanged);
  model.setLocaleChanger(&changer);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(model.initialItemIndex(), GetParam().row) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(Locales, StartRowTest,
                         ::testing::Values(StartRowCase{"en", 0}, StartRowCase{"ru", 1}, StartRowCase{"kk", 2},
                                           StartRowCase{"es", 3}, StartRowCase{"pt", 4}, StartRowCase{"pt_BR", 5},
                                           StartRowCase{"ru_CAT", 6},
                                           // Not one of the seven: the row of the table that serves it.
                                           StartRowCase{"pt_PT", 4}, StartRowCase{"en_US", 0},
                                           StartRowCase{"ru_RU", 1}));

TEST(LanguageViewModelTest, EveryRowThatPassesTheBandIsAppliedAtOnce) {
  FakeLocaleStorage storage;
  storage.values["locale"] = QString("en");
  LocaleChanger changer(storage);
  LanguageViewModel model;
  model.setLocaleChanger(&changer);

  QStringList titles;
  // The slot reads the title while the signal is being delivered, so the expected titles appear
  // only if the new table is in place before localeChanged goes out.
  QObject::connect(&changer, &LocaleChanger::localeChanged,
                   [&] { titles.append(changer.localizations()->language()); });
  for (int row = 1; row <= 3; ++row) model.selectedItemChanged(row);  // dragging from English to Español
  EXPECT_EQ(titles, (QStringList{"Язык", "Тіл", "Idioma"}));
  EXPECT_EQ(changer.localeText(), "es");
  EXPECT_EQ(storage.getString("locale"), "es");

  model.selectedItemChanged(6);
  EXPECT_EQ(changer.localeText(), "ru_CAT");
  // Valid rows run from 0 to 6. Both 7 and -1 must be ignored, which leaves ru_CAT from row 6 in
  // force.
  model.selectedItemChanged(7);  // past the last row
  model.selectedItemChanged(-1);
  EXPECT_EQ(changer.localeText(), "ru_CAT");
}

}  // namespace
}  // namespace vellora
