/*
 * Follows a locale from its text form to the screen: parsing into an AppLocale, lookup of the
 * table that serves it, the start from a stored preference, switching at run time, and the
 * bindings QML sees. LocaleChanger ties these together, since building it applies and stores a
 * locale, and each accepted change replaces the current one and announces it. Switching also sets
 * process-wide defaults of Qt and ICU, so a test must build its own changer instead of relying on
 * the locale an earlier test left behind.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include "TestHelpers.h"
#include "fakes/FakeLocaleStorage.h"
#include "features/localizations/notifiers/LocaleChanger.h"

namespace vellora {
namespace {

using test::FakeLocaleStorage;

// The placeholder turns a missing preference into a readable mismatch, where dereferencing the
// empty optional would be undefined.
QString stored(const FakeLocaleStorage& storage) { return storage.getString("locale").value_or("<absent>"); }

// ---- Table lookup -------------------------------------------------------------------------------------------

struct LookupCase {
  const char* locale;
  const char* table;
};

// The instantiated cases run under the name Locales/LookupTest, so the plain tests below can share
// the suite name LookupTest without a clash.
class LookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, ServesTheTableOfLanguageAndCountry) {
  const auto table = lookupAppLocalizations(AppLocale::parse(QString::fromUtf8(GetParam().locale)));
  EXPECT_EQ(table->localeName(), GetParam().table);
}

// A country picks a variant only where its language has one: pt_BR gets its own table, while es_BR
// falls back to es and kk_CAT to kk. The third part of ru_CAT_extra plays no role in the choice.
INSTANTIATE_TEST_SUITE_P(Locales, LookupTest,
                         ::testing::Values(LookupCase{"en", "en"}, LookupCase{"es", "es"}, LookupCase{"kk", "kk"},
                                           LookupCase{"pt", "pt"}, LookupCase{"ru", "ru"}, LookupCase{"pt_BR", "pt_BR"},
                                           LookupCase{"ru_CAT", "ru_CAT"}, LookupCase{"pt_PT", "pt"},
                                           LookupCase{"en_US", "en"}, LookupCase{"ru_RU", "ru"},
                                           LookupCase{"ru_CAT_extra", "ru_CAT"}, LookupCase{"es_BR", "es"},
                                           LookupCase{"kk_CAT", "kk"}));

// The casts succeed only if the variant tables derive from the table of their language. The Kazakh
// line is the counter-check that the cast can fail. Each table may be released at the end of its
// statement, so the pointer is only compared with null.
TEST(LookupTest, TablesAreTheVariantsOfTheirBaseTables) {
  EXPECT_NE(dynamic_cast<AppLocalizationsPt*>(lookupAppLocalizations(AppLocale("pt", "BR")).get()), nullptr);
  EXPECT_NE(dynamic_cast<AppLocalizationsRu*>(lookupAppLocalizations(AppLocale("ru", "CAT")).get()), nullptr);
  EXPECT_EQ(dynamic_cast<AppLocalizationsRu*>(lookupAppLocalizations(AppLocale("kk")).get()), nullptr);
}

// The list covers different ways to miss: "PT_BR" shows that the case of the language code counts,
// and "xx_BR" that a known country does not rescue an unknown language.
TEST(LookupTest, AnUnsupportedLanguageRaisesItsMessage) {
  for (const char* text : {"de", "", "iw", "PT_BR", "xx_BR"}) {
    try {
      (void)lookupAppLocalizations(AppLocale::parse(QString::fromLatin1(text)));
      ADD_FAILURE() << text << " was served";
    } catch (const UnsupportedLocaleError& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can only match at the very start, so this is a prefix
      // test. The text after it holds the locale and is left open.
      EXPECT_EQ(message.rfind("AppLocalizations.delegate failed to load unsupported locale \"", 0), 0u) << message;
      EXPECT_NE(message.find(". This is likely an issue with the localizations generation tool."), std::string::npos);
    }
  }
}

// Support is decided by the language alone: pt_XX is accepted although no table has that country,
// and de_BR is refused although BR is known.
TEST(LookupTest, DelegateJudgesByLanguageAndLoadsAtOnce) {
  const AppLocalizationsDelegate delegate;
  EXPECT_TRUE(delegate.isSupported(AppLocale("pt", "XX")));
  EXPECT_TRUE(delegate.isSupported(AppLocale("ru", "CAT")));
  EXPECT_FALSE(delegate.isSupported(AppLocale("de", "BR")));
  const auto loaded = delegate.load(AppLocale("kk"));
  ASSERT_TRUE(loaded.isFinished());
  EXPECT_EQ(loaded.result()->localeName(), "kk");
  // The error may come out of load itself or be rethrown by waitForFinished from the future; one
  // statement covers both.
  EXPECT_THROW(delegate.load(AppLocale("de")).waitForFinished(), UnsupportedLocaleError);
  EXPECT_FALSE(delegate.shouldReload(AppLocalizationsDelegate()));
  EXPECT_EQ(AppLocalizationsDelegate::supportedLocales().first().toString(), "pt_BR");
}

// Comparison works on canonical codes, so the retired country DD equals DE, just as the old
// language code iw becomes he. A missing country is still a difference: pt_BR is not pt.
TEST(AppLocaleTest, ParsesAndComparesCanonicalCodes) {
  EXPECT_EQ(AppLocale::parse(u"pt_BR").countryCode(), "BR");
  EXPECT_EQ(AppLocale::parse(u"ru_CAT_x").toString(), "ru_CAT");
  EXPECT_FALSE(AppLocale::parse(u"en").hasCountry());
  EXPECT_EQ(AppLocale("iw").canonicalLanguageCode(), "he");
  EXPECT_EQ(AppLocale("de", "DD"), AppLocale("de", "DE"));
  EXPECT_FALSE(AppLocale("pt", "BR") == AppLocale("pt"));
}

// ---- Start and switching ------------------------------------------------------------------------------------

struct StartCase {
  const char* stored;  // nullptr: nothing stored
  const char* table;
  // This can differ from both other fields: pt_PT is served by table pt but stays stored as pt_PT,
  // while ru_CAT_extra is shortened to ru_CAT.
  const char* storedAfter;
};

class StartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTest, AppliesTheStoredLocaleAndWritesItBack) {
  FakeLocaleStorage storage;
  if (GetParam().stored != nullptr) storage.values["locale"] = QString::fromUtf8(GetParam().stored);
  const LocaleChanger changer(storage);
  EXPECT_EQ(changer.localizations()->localeName(), GetParam().table);
  EXPECT_EQ(changer.localizationsObject()->localeName(), GetParam().table);
  EXPECT_EQ(stored(storage), GetParam().storedAfter);
  // Exactly one write is expected in every case, even when the stored value was already the right
  // one.
  EXPECT_EQ(storage.writes, 1);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, StartTest,
                         ::testing::Values(StartCase{nullptr, "pt_BR", "pt_BR"}, StartCase{"en", "en", "en"},
                                           StartCase{"es", "es", "es"}, StartCase{"kk", "kk", "kk"},
                                           StartCase{"pt", "pt", "pt"}, StartCase{"ru", "ru", "ru"},
                                           StartCase{"pt_BR", "pt_BR", "pt_BR"},
                                           StartCase{"ru_CAT", "ru_CAT", "ru_CAT"}, StartCase{"pt_PT", "pt", "pt_PT"},
                                           StartCase{"en_US", "en", "en_US"},
                                           StartCase{"ru_CAT_extra", "ru_CAT", "ru_CAT"},
                                           // Values no table serves count as absent.
                                           StartCase{"de", "pt_BR", "pt_BR"}, StartCase{"", "pt_BR", "pt_BR"},
                                           StartCase{"_BR", "pt_BR", "pt_BR"}, StartCase{"iw_IL", "pt_BR", "pt_BR"}));

TEST(StartTest, AStoredValueOfAnotherTypeCountsAsAbsent) {
  FakeLocaleStorage storage;
  // The storage keeps typed values, so the integer 7 is present under the key but is no string,
  // and the start falls back to pt_BR.
  storage.values["locale"] = std::int64_t{7};
  const LocaleChanger changer(storage);
  EXPECT_EQ(changer.localeText(), "pt_BR");
  EXPECT_EQ(stored(storage), "pt_BR");
}

TEST(ChangeLocaleTest, SwitchesTableFormattingLocaleAndPreference) {
  FakeLocaleStorage storage;
  LocaleChanger changer(storage);
  // Created after the changer, so the locale applied during construction is not counted.
  QSignalSpy changed(&changer, &LocaleChanger::localeChanged);

  EXPECT_TRUE(changer.changeLocale(AppLocale("ru", "CAT")));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(changer.localizations()->localeName(), "ru_CAT");
  EXPECT_EQ(changer.localizations()->add(), "Мяу");
  EXPECT_EQ(stored(storage), "ru_CAT");
  // Cat-speak formats with the Russian conventions.
  EXPECT_EQ(QLocale().language(), QLocale::Russian);
  EXPECT_STREQ(icu::Locale::getDefault().getLanguage(), "ru");
  EXPECT_EQ(QLocale().standaloneMonthName(1), QLocale(QLocale::Russian).standaloneMonthName(1));
  // The toolkit's own texts (standard buttons) come in Russian too.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Отмена");

  EXPECT_TRUE(changer.changeLocale(AppLocale("pt", "BR")));
  EXPECT_EQ(QLocale().language(), QLocale::Portuguese);
  EXPECT_STREQ(icu::Locale::getDefault().getLanguage(), "pt");
  EXPECT_EQ(changer.localizations()->settings(), "Configurações");

  EXPECT_TRUE(changer.changeLocale(AppLocale("en")));
  // Going back to English has to take the Russian toolkit texts out again; a translator left
  // installed would still answer "Отмена".
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST(ChangeLocaleTest, RefusesALocaleWithoutTableAndKeepsTheCurrentOne) {
  FakeLocaleStorage storage;
  storage.values["locale"] = QString("kk");
  LocaleChanger changer(storage);
  QSignalSpy changed(&changer, &LocaleChanger::localeChanged);
  EXPECT_FALSE(changer.changeLocale(QStringLiteral("de_DE")));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(changer.localeText(), "kk");
  EXPECT_EQ(stored(storage), "kk");
}

TEST(ChangeLocaleTest, AFailedPreferenceWriteKeepsTheNewLocale) {
  FakeLocaleStorage storage;
  LocaleChanger changer(storage);
  // Set only after construction, so the start locale is still written normally and just the write
  // of the switch below is affected.
  storage.failWrites = true;
  EXPECT_TRUE(changer.changeLocale(AppLocale("en")));
  EXPECT_EQ(changer.localizations()->localeName(), "en");
}

// pt and pt_PT share one table, so only the locale text changes and QML keeps its object. pt_BR
// has a table of its own and therefore brings a new object.
TEST(ChangeLocaleTest, LocalesSharingATableKeepTheQmlObject) {
  FakeLocaleStorage storage;
  storage.values["locale"] = QString("pt");
  LocaleChanger changer(storage);
  const AppLocalizationsObject* before = changer.localizationsObject();
  EXPECT_TRUE(changer.changeLocale(AppLocale("pt", "PT")));
  EXPECT_EQ(changer.localizationsObject(), before);
  EXPECT_EQ(changer.localeText(), "pt_PT");
  EXPECT_TRUE(changer.changeLocale(AppLocale("pt", "BR")));
  // Only the addresses are compared, since the old object may be gone by now.
  EXPECT_NE(changer.localizationsObject(), before);
}

// ---- The scope as QML and the screens see it ----------------------------------------------------------------

class ScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.addImportPath("qrc:/");
    changer.attachTo(engine);
  }

  // Compiles a snippet with the imports it needs. On an error it records the QML message and
  // returns null, so callers must assert on the result before using it.
  std::unique_ptr<QObject> create(const QByteArray& qml) {
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Vellora\n" + qml, QUrl("qrc:/ScopeTest.qml"));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    return object;
  }

  // The order of these members matters: the changer needs the storage while it is built, and
  // reverse destruction takes the engine down before the changer attached to it. The storage
  // starts empty, so the tests here begin in pt_BR.
  FakeLocaleStorage storage;
  LocaleChanger changer{storage};
  QQmlEngine engine;
};

TEST_F(ScopeTest, QmlBindingsFollowEverySwitch) {
  const auto object = create(R"(QtObject {
      property string title: LocaleChanger.localizations.language
      property string progress: LocaleChanger.localizations.goalProgress(3, 5)
      property string byKey: LocaleChanger.localizations.text("delete")
      property string keyword: LocaleChanger.localizations["delete"]
      property string locale: LocaleChanger.locale
      function pick(name) { return LocaleChanger.changeLocale(name) }
  })");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->property("title").toString(), "Idioma");
  EXPECT_EQ(object->property("progress").toString(), "3 de 5 feitas");
  EXPECT_EQ(object->property("byKey").toString(), "Excluir");
  EXPECT_EQ(object->property("keyword").toString(), "Excluir");

  changer.changeLocale(AppLocale("kk"));
  EXPECT_EQ(object->property("title").toString(), "Тіл");
  // The arguments are still 3 and 5, but Kazakh names the total first, so a table must place them
  // by meaning and not by position.
  EXPECT_EQ(object->property("progress").toString(), "5 ішінен 3 дайын");
  EXPECT_EQ(object->property("byKey").toString(), "Жою");
  EXPECT_EQ(object->property("locale").toString(), "kk");

  QVariant result;
  // Functions declared in QML without types take and return QVariant, so the call has to use that
  // type on both sides.
  QMetaObject::invokeMethod(object.get(), "pick", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, "ru_CAT"));
  EXPECT_TRUE(result.toBool());
  EXPECT_EQ(object->property("title").toString(), "Мурмур");
  EXPECT_EQ(stored(storage), "ru_CAT");
}

TEST_F(ScopeTest, ScreensFindTheScopeOfTheirEngine) {
  const auto object = create("QtObject {}");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(AppLocalizations::of(object.get())->localeName(), "pt_BR");
  EXPECT_EQ(LocaleChanger::ofLocale(&engine)->toString(), "pt_BR");

  LocaleChanger::changeLocale(object.get(), AppLocale("es"));
  EXPECT_EQ(AppLocalizations::of(object.get())->createTodo(), "Crear tarea");

  // A plain QObject that no QML engine created belongs to no scope, so the lookups answer with
  // null and an empty optional instead of failing.
  QObject outside;
  EXPECT_EQ(AppLocalizations::of(&outside), nullptr);
  EXPECT_FALSE(LocaleChanger::ofLocale(&outside).has_value());
  LocaleChanger::changeLocale(&outside, AppLocale("en"));  // no scope: nothing happens
  EXPECT_EQ(changer.localeText(), "es");
}

TEST_F(ScopeTest, AnUnknownKeyShowsAsItself) {
  const auto object = create(R"(QtObject { property string missing: LocaleChanger.localizations.text("nope") })");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->property("missing").toString(), "nope");
}

}  // namespace
}  // namespace vellora
