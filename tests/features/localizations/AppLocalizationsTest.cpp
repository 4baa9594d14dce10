/*
 * Checks the message tables of the app's locales: how arguments are put into a text, which plural
 * form a count takes, which table answers for a key a locale has no text for, and the exact
 * wording of chosen messages. Each test starts from a locale string, gets a table for it through
 * one helper, and calls either a generated method such as goalProgress or the generic text(key).
 * The parameterised suites hold their cases as rows of locale, input and expected text, while the
 * fallback tests walk the whole key range. The fallback expectations live in three sets of key
 * names and in hard-coded totals, so moving a key from one table to another means changing both.
 * Nothing is shared between tests but constants.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <functional>
#include <map>

#include "features/localizations/data/AppLocalizationsDelegate.h"

namespace vellora {
namespace {

// Spelled with an underscore before the region or variant, the form that localeName() must give
// back unchanged. The loops below run over this list, but expectedAnswer() and the totals in the
// fallback test name locales one by one, so a locale added here needs an entry there too.
const QStringList kLocales{"en", "es", "kk", "pt", "ru", "pt_BR", "ru_CAT"};

// Hands the caller a new owner on each call. Where the result is used within one expression, as in
// *table(c.locale), the temporary lives to the end of that full expression, which is long enough
// because the methods called on it return strings and not references to the table.
std::unique_ptr<AppLocalizations> table(const QString& locale) {
  return lookupAppLocalizations(AppLocale::parse(locale));
}

// ---- Formatting operations ----------------------------------------------------------------------------------

struct FormatCase {
  const char* locale;
  // Takes the table as an argument instead of capturing one, so the same operation can be paired
  // with any locale, and no table has to exist while the cases are being listed.
  std::function<QString(const AppLocalizations&)> call;
  const char* expected;
};

// Needs no state of its own: the parameter carries all that a case needs. GoogleTest numbers the
// cases by position, so a row added in the middle renames those after it.
class FormattingTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormattingTest, FillsArgumentsInTheLocalesOrder) {
  const FormatCase& c = GetParam();
  // The expected text is decoded explicitly as UTF-8 because most locales go beyond ASCII. The
  // locale is added to the message since the case number alone doesn't show which row failed.
  EXPECT_EQ(c.call(*table(c.locale)), QString::fromUtf8(c.expected)) << c.locale;
}

// The two numbers differ so that swapped arguments show up. Kazakh puts the total first, giving "5
// ішінен 3 дайын" for 3 done out of 5, where the other locales put the done count first.
const auto goalProgress = [](const AppLocalizations& t) { return t.goalProgress(3, 5); };
// Both numbers are long enough to attract a thousands separator, so a locale-aware number
// formatter would turn 12345 into something like 12,345 and fail the case.
const auto bigProgress = [](const AppLocalizations& t) { return t.goalProgress(12345, 1000000); };
const auto version = [](const AppLocalizations& t) { return t.version("Vellora", "2.4.17", "42"); };
const auto idNumber = [](const AppLocalizations& t) { return t.id_number(42); };
// This is 2^53 + 1, the first whole number a double can't hold. An id that passed through a double
// on its way into the text would come out as 9007199254740992.
const auto bigId = [](const AppLocalizations& t) { return t.id_number(9007199254740993LL); };
const auto todayTime = [](const AppLocalizations& t) { return t.today_time("10:30"); };
// The date arrives as finished text and is copied in as it is, so English too reads "until
// 12.05.2025". Putting a date or a time into the locale's own order is left to the caller.
const auto goalDue = [](const AppLocalizations& t) { return t.goalDue("12.05.2025"); };
const auto selected = [](const AppLocalizations& t) { return t.selected(1234); };
const auto downloadSize = [](const AppLocalizations& t) { return t.aiDownloadSize("1.2 GB"); };
const auto atLeast = [](const AppLocalizations& t) { return t.aiLanguagesAtLeast(100); };
const auto addToFile = [](const AppLocalizations& t) { return t.mcpAddToFile("~/.cursor/mcp.json"); };
// The field name goes in untranslated: the Portuguese sentences contain the word "title" exactly
// as passed.
const auto changedElsewhere = [](const AppLocalizations& t) { return t.todoChangedElsewhere("title"); };

// Some rows expect another language on purpose. mcpAddToFile has no Spanish, Portuguese or
// Brazilian text, so es and pt_BR give the Russian sentence, with the path still filled in;
// goalDue and version in ru_CAT also come from Russian. This shows that arguments are filled after
// a fallback as well. English writes the build number without a space, "2.4.17(42)", while the
// other locales have one.
INSTANTIATE_TEST_SUITE_P(
    Operations, FormattingTest,
    ::testing::Values(
        FormatCase{"en", goalProgress, "3 of 5 done"}, FormatCase{"es", goalProgress, "3 de 5 hechas"},
        FormatCase{"kk", goalProgress, "5 ішінен 3 дайын"}, FormatCase{"pt", goalProgress, "3 de 5 feitas"},
        FormatCase{"ru", goalProgress, "Готово 3 из 5"}, FormatCase{"pt_BR", goalProgress, "3 de 5 feitas"},
        FormatCase{"ru_CAT", goalProgress, "Готово 3 из 5"},
        // Numbers are never grouped.
        FormatCase{"en", bigProgress, "12345 of 1000000 done"},
        FormatCase{"ru", bigProgress, "Готово 12345 из 1000000"}, FormatCase{"en", version, "Vellora 2.4.17(42)"},
        FormatCase{"es", version, "Vellora 2.4.17 (42)"}, FormatCase{"kk", version, "Vellora 2.4.17 (42)"},
        FormatCase{"pt", version, "Vellora 2.4.17 (42)"}, FormatCase{"ru", version, "Vellora 2.4.17 (42)"},
        FormatCase{"pt_BR", version, "Vellora 2.4.17 (42)"}, FormatCase{"ru_CAT", version, "Vellora 2.4.17 (42)"},
        FormatCase{"en", idNumber, "#42"}, FormatCase{"es", idNumber, "#42"}, FormatCase{"kk", idNumber, "#42"},
        FormatCase{"pt", idNumber, "#42"}, FormatCase{"ru", idNumber, "#42"}, FormatCase{"pt_BR", idNumber, "#42"},
        FormatCase{"ru_CAT", idNumber, "#42"}, FormatCase{"en", bigId, "#9007199254740993"},
        FormatCase{"en", todayTime, "Today at 10:30"}, FormatCase{"es", todayTime, "Hoy a las 10:30"},
        FormatCase{"kk", todayTime, "Бүгін, 10:30"}, FormatCase{"pt", todayTime, "Hoje às 10:30"},
        FormatCase{"ru", todayTime, "Сегодня в 10:30"}, FormatCase{"en", goalDue, "until 12.05.2025"},
        FormatCase{"kk", goalDue, "12.05.2025 дейін"}, FormatCase{"ru_CAT", goalDue, "до 12.05.2025"},
        FormatCase{"en", selected, "Selected: 1234"}, FormatCase{"ru_CAT", selected, "Мур: 1234"},
        FormatCase{"es", selected, "Seleccionadas: 1234"}, FormatCase{"en", downloadSize, "Download · 1.2 GB"},
        FormatCase{"pt", downloadSize, "Transferir · 1.2 GB"}, FormatCase{"pt_BR", downloadSize, "Baixar · 1.2 GB"},
        FormatCase{"en", atLeast, "100+ languages"}, FormatCase{"es", atLeast, "100+ idiomas"},
        FormatCase{"kk", atLeast, "100+ тіл"}, FormatCase{"ru", atLeast, "100+ языков"},
        FormatCase{"ru_CAT", atLeast, "100+ мяу-языков"}, FormatCase{"en", addToFile, "Add to ~/.cursor/mcp.json:"},
        FormatCase{"es", addToFile, "Добавьте в файл ~/.cursor/mcp.json:"},
        FormatCase{"pt_BR", addToFile, "Добавьте в файл ~/.cursor/mcp.json:"},
        FormatCase{"pt", changedElsewhere, "Alterado noutro local entretanto: title. Ao gravar, fica a sua versão."},
        FormatCase{"pt_BR", changedElsewhere,
                   "Alterado em outro lugar enquanto isso: title. Ao salvar, a sua versão é mantida."}));

// A plain TEST belongs to the suite FormattingTest, while the parameterised cases run under
// Operations/FormattingTest, so the two can use the same name with different fixture classes.
TEST(FormattingTest, ArgumentsThatLookLikePlaceholdersAreCopiedAsTheyStand) {
  const auto en = table("en");
  // The arguments are themselves spelled like placeholders. A filler that replaced one placeholder
  // after another in the same growing string could find "{version}" inside the first argument and
  // fill it again, so the text must be built in a way that never rescans what was inserted.
  EXPECT_EQ(en->version("{version}", "{buildNumber}", "7"), "{version} {buildNumber}(7)");
  EXPECT_EQ(en->goalDue("{date}"), "until {date}");
}

// ---- Plural forms -------------------------------------------------------------------------------------------

struct PluralCase {
  const char* locale;
  int count;
  const char* expected;
};

class PluralTest : public ::testing::TestWithParam<PluralCase> {};

TEST_P(PluralTest, PicksTheFormOfTheCountsCategory) {
  const PluralCase& c = GetParam();
  // The count does two jobs here: it selects the form, and it is written into the text, so each
  // expected string checks both.
  EXPECT_EQ(table(c.locale)->aiLanguages(c.count), QString::fromUtf8(c.expected)) << c.locale << " " << c.count;
}

// The Russian counts cover the rules that the last digit alone would get wrong. 1 and 21 take
// "язык", 2 and 22 take "языка", and 0, 5 and 12345 take "языков"; 11 ends in 1 yet also takes
// "языков". Kazakh keeps one word for every count listed. The ru_CAT rows follow the Russian
// categories with their own words, so 21 is singular again, and the pt_BR row reads the Portuguese
// text because aiLanguages isn't among the Brazilian keys.
INSTANTIATE_TEST_SUITE_P(
    AiLanguages, PluralTest,
    ::testing::Values(
        PluralCase{"en", 0, "0 languages"}, PluralCase{"en", 1, "1 language"}, PluralCase{"en", 2, "2 languages"},
        PluralCase{"en", 5, "5 languages"}, PluralCase{"en", 11, "11 languages"}, PluralCase{"en", 21, "21 languages"},
        PluralCase{"en", 12345, "12345 languages"}, PluralCase{"ru", 0, "0 языков"}, PluralCase{"ru", 1, "1 язык"},
        PluralCase{"ru", 2, "2 языка"}, PluralCase{"ru", 5, "5 языков"}, PluralCase{"ru", 11, "11 языков"},
        PluralCase{"ru", 21, "21 язык"}, PluralCase{"ru", 12345, "12345 языков"}, PluralCase{"ru", 22, "22 языка"},
        PluralCase{"kk", 0, "0 тіл"}, PluralCase{"kk", 1, "1 тіл"}, PluralCase{"kk", 2, "2 тіл"},
        PluralCase{"kk", 5, "5 тіл"}, PluralCase{"kk", 11, "11 тіл"}, PluralCase{"kk", 21, "21 тіл"},
        PluralCase{"kk", 12345, "12345 тіл"},
        // CLDR puts 0 into the one category for Portuguese.
        PluralCase{"pt", 0, "0 idioma"}, PluralCase{"pt", 1, "1 idioma"}, PluralCase{"pt", 2, "2 idiomas"},
        PluralCase{"pt", 5, "5 idiomas"}, PluralCase{"pt", 11, "11 idiomas"}, PluralCase{"pt", 21, "21 idiomas"},
        PluralCase{"pt", 12345, "12345 idiomas"}, PluralCase{"pt_BR", 2, "2 idiomas"}, PluralCase{"es", 0, "0 idiomas"},
        PluralCase{"es", 1, "1 idioma"}, PluralCase{"es", 1000000, "1000000 idiomas"},
        PluralCase{"ru_CAT", 1, "1 мяу-язык"}, PluralCase{"ru_CAT", 2, "2 мяу-языка"},
        PluralCase{"ru_CAT", 5, "5 мяу-языков"}, PluralCase{"ru_CAT", 21, "21 мяу-язык"}));

// ---- Which table answers -------------------------------------------------------------------------------------

const QSet<QString> kRussianInEsKkPt{"aiChatActions",
                                     "aiChatCreateTasks",
                                     "aiChatDelete",
                                     "aiChatDismiss",
                                     "aiChatEmpty",
                                     "aiChatHint",
                                     "aiChatLinked",
                                     "aiChatNew",
                                     "aiChatProposedTasks",
                                     "aiChatRename",
                                     "aiChatsEmpty",
                                     "aiChatTaskMode",
                                     "aiChatTasksCreated",
                                     "appearance",
                                     "clearData",
                                     "clearDataDescription",
                                     "clearDataHold",
                                     "clearDataHoldHint",
                                     "copied",
                                     "copy",
                                     "dangerZone",
                                     "mcpAddToFile",
                                     "mcpClients",
                                     "mcpEndpoint",
                                     "mcpIntro",
                                     "mcpNeedsNode",
                                     "mcpNotRunning",
                                     "mcpPortTaken",
                                     "mcpRestartClient",
                                     "mcpRunInTerminal",
                                     "mcpTools",
                                     "mcpToolsList"};

// The Parts' own Brazilian keys, then the keys this project added whose Brazilian text differs from the Portuguese.
const QSet<QString> kBrazilianOwn{"aiChatDeleted",
                                  "aiChatInputLimit",
                                  "aiChatModelMissing",
                                  "aiChatTaskGone",
                                  "aiChatTooLong",
                                  "aiChatUndo",
                                  "aiDownloadCacheUnwritable",
                                  "aiDownloadRefused",
                                  "aiDownloadServerError",
                                  "aiDownloadStalled",
                                  "databaseInUse",
                                  "diskFull",
                                  "goalRenameFailed",
                                  "startupDataFolderIsFile",
                                  "startupDiskFull",
                                  "startupFailedLog",
                                  "todoChangedElsewhere",
                                  "aiCreatingTask",
                                  "aiDeleteFailed",
                                  "aiDescribeTaskHint",
                                  "aiDownload",
                                  "aiDownloadDamaged",
                                  "aiDownloadFailed",
                                  "aiDownloadNotFound",
                                  "aiDownloadRedirectLoop",
                                  "aiDownloadSize",
                                  "aiDownloadTooLarge",
                                  "aiInUseStatus",
                                  "aiLanguagesNotPublished",
                                  "aiModelFast",
                                  "aiNoMicrophone",
                                  "aiParseFailed",
                                  "aiSpeechModelsDescription",
                                  "aiSpeechUnavailable",
                                  "aiTaskModelsDescription",
                                  "allowNotificationsMessage",
                                  "cannot_be_empty",
                                  "createdAt",
                                  "delete",
                                  "delete_todo",
                                  "delete_todo_confirmation",
                                  "developers",
                                  "display",
                                  "noProjectsYet",
                                  "noTodosAvailable",
                                  "onboarding_features_description",
                                  "onboarding_features_title",
                                  "onboarding_get_started_description",
                                  "onboarding_permissions_title",
                                  "onboarding_welcome_description",
                                  "onboarding_welcome_title",
                                  "rateThisApp",
                                  "reset",
                                  "search",
                                  "selectTime",
                                  "settings",
                                  "showLabels",
                                  "status",
                                  "todoDeleteFailed",
                                  "todoDeletedElsewhere",
                                  "todoListEmpty",
                                  "todoSaveFailed",
                                  "views",
                                  "clearDataFailed",
                                  "projectSaveFailed",
                                  "statusSaveFailed"};

// Keys without a text of their own in ru_CAT, which Russian answers instead. It holds the 32 keys
// that es, kk and pt also take from Russian and 31 more, 63 in all, which leaves ru_CAT with 254 -
// 63 = 191 of its own. A key given a cat text has to leave this set, and the total in the fallback
// test goes up by one.
const QSet<QString> kCatFromRussian{"aiChatActions",
                                    "aiChatCreateTasks",
                                    "aiChatDelete",
                                    "aiChatDismiss",
                                    "aiChatEmpty",
                                    "aiChatHint",
                                    "aiChatLinked",
                                    "aiChatNew",
                                    "aiChatProposedTasks",
                                    "aiChatRename",
                                    "aiChatsEmpty",
                                    "aiChatTaskMode",
                                    "aiChatTasksCreated",
                                    "aiFilterAll",
                                    "aiSmartness",
                                    "appearance",
                                    "clearData",
                                    "clearDataDescription",
                                    "clearDataHold",
                                    "clearDataHoldHint",
                                    "copied",
                                    "copy",
                                    "dangerZone",
                                    "goalDue",
                                    "goalNameHint",
                                    "goalNext",
                                    "goalProgress",
                                    "goalReached",
                                    "goalRename",
                                    "goalRenameFailed",
                                    "goals",
                                    "goalsEmpty",
                                    "id_number",
                                    "mcp",
                                    "mcpAddToFile",
                                    "mcpClients",
                                    "mcpEndpoint",
                                    "mcpIntro",
                                    "mcpNeedsNode",
                                    "mcpNotRunning",
                                    "mcpPortTaken",
                                    "mcpRestartClient",
                                    "mcpRunInTerminal",
                                    "mcpTools",
                                    "mcpToolsList",
                                    "priorityHeader",
                                    "startupDataFolderIsFile",
                                    "startupDiskFull",
                                    "startupFailedTitle",
                                    "timeline",
                                    "timelineAll",
                                    "timelineDay",
                                    "timelineEmpty",
                                    "timelineMonth",
                                    "timelineMoved",
                                    "timelineNoGoal",
                                    "timelineNone",
                                    "timelineNoStatus",
                                    "timelineProjects",
                                    "timelineStatuses",
                                    "timelineUndo",
                                    "timelineWeek",
                                    "version"};

// Gives the locale whose table should supply a key's text, worked out from the three sets and not
// from the tables, so that it can serve as an independent expectation. A locale without a branch,
// such as en and ru, is taken to have every key.
QString expectedAnswer(const QString& locale, const QString& key) {
  if (locale == "es" || locale == "kk" || locale == "pt") return kRussianInEsKkPt.contains(key) ? "ru" : locale;
  // Brazilian has two steps below it. "settings" is in its own set and stays pt_BR; "copy" isn't,
  // and Portuguese lacks it too, so it goes on to ru; "timelineUndo" is in neither set and stops
  // at pt. The 254 keys split into 66 Brazilian, 32 Russian and 156 Portuguese.
  if (locale == "pt_BR") {
    if (kBrazilianOwn.contains(key)) return "pt_BR";
    return kRussianInEsKkPt.contains(key) ? "ru" : "pt";
  }
  if (locale == "ru_CAT") return kCatFromRussian.contains(key) ? "ru" : "ru_CAT";
  return locale;
}

TEST(FallbackTest, EveryKeyOfEveryTableIsAnsweredByTheTableTheListsName) {
  // The sets and the totals below are written for this number of keys. When a key is added the
  // test stops here, before it reports a string of failures that follow from the same change.
  ASSERT_EQ(kMessageKeyCount, 254);
  // Counts, for each locale, the keys that its own table answers.
  std::map<QString, int> own;
  for (const QString& locale : kLocales) {
    const auto t = table(locale);
    // The name must come back whole: a lookup that settled for "pt" when asked for "pt_BR" would
    // fail here before any key is compared.
    EXPECT_EQ(t->localeName(), locale);
    for (int i = 0; i < kMessageKeyCount; ++i) {
      // The cast relies on the keys being numbered from 0 to kMessageKeyCount - 1 without gaps.
      const MessageKey key = MessageKey(i);
      const QString name = AppLocalizations::keyName(key);
      const QString answering = t->answeringLocale(key);
      EXPECT_EQ(answering, expectedAnswer(locale, name)) << locale.toStdString() << " " << name.toStdString();
      // The reported locale isn't taken on trust: the text must equal what that locale's own table
      // returns for the key. For a key the locale answers itself, this compares two tables of the
      // same locale.
      EXPECT_EQ(t->text(key), table(answering)->text(key)) << locale.toStdString() << " " << name.toStdString();
      EXPECT_FALSE(t->text(key).isEmpty()) << locale.toStdString() << " " << name.toStdString();
      // Counted from what the table reports and not from the sets, so a set edited together with a
      // table still leaves the totals below to be changed by hand.
      if (answering == locale) ++own[locale];
    }
  }
  EXPECT_EQ(own["en"], 254);
  EXPECT_EQ(own["ru"], 254);
  // 254 keys less the 32 that come from Russian. A locale that had answered nothing itself would
  // read as 0 here, because the map creates missing entries with that value.
  EXPECT_EQ(own["es"], 222);
  EXPECT_EQ(own["kk"], 222);
  EXPECT_EQ(own["pt"], 222);
  EXPECT_EQ(own["pt_BR"], 66);
  EXPECT_EQ(own["ru_CAT"], 191);
}

TEST(FallbackTest, EighteenFormattingKeysAndKeysFoundByName) {
  int formatting = 0;
  for (int i = 0; i < kMessageKeyCount; ++i) {
    const MessageKey key = MessageKey(i);
    formatting += AppLocalizations::isFormatting(key) ? 1 : 0;
    // Going from key to name and back also shows that names are unique: if two keys shared one,
    // the lookup could return only one of them and the other would fail.
    EXPECT_EQ(AppLocalizations::keyNamed(AppLocalizations::keyName(key)), key);
  }
  EXPECT_EQ(formatting, 18);
  // The enumerator ends in an underscore because delete is a C++ keyword; the name used for lookup
  // has none.
  EXPECT_EQ(AppLocalizations::keyNamed(u"delete"), MessageKey::delete_);
  // Names are matched with their case, and a name that matches no key gives an empty optional
  // instead of some default key.
  EXPECT_FALSE(AppLocalizations::keyNamed(u"Delete").has_value());
  EXPECT_FALSE(AppLocalizations::keyNamed(u"").has_value());
}

TEST(FallbackTest, KeyPairsReadAlikeExceptPriorityInCatSpeak) {
  for (const QString& locale : kLocales) {
    const auto t = table(locale);
    EXPECT_EQ(t->createTodo(), t->createTodoTitle()) << locale.toStdString();
    EXPECT_EQ(t->todoListEmpty(), t->noTodosAvailable()) << locale.toStdString();
    // The pair splits here because only the label has a cat text. priorityHeader is in
    // kCatFromRussian, so it reads as the Russian word.
    if (locale == "ru_CAT") {
      EXPECT_EQ(t->priorityLabel(), "Муррмяу");
      EXPECT_EQ(t->priorityHeader(), "Приоритет");
    } else {
      EXPECT_EQ(t->priorityLabel(), t->priorityHeader()) << locale.toStdString();
    }
  }
}

// ---- Texts that must stand exactly as given -----------------------------------------------------------------

struct TextCase {
  const char* locale;
  MessageKey key;
  const char* expected;
};

class ExactTextTest : public ::testing::TestWithParam<TextCase> {};

// Goes through text(key) and not through the named methods, so the locale's fallback is part of
// what is checked.
TEST_P(ExactTextTest, Reads) {
  const TextCase& c = GetParam();
  EXPECT_EQ(table(c.locale)->text(c.key), QString::fromUtf8(c.expected))
      << c.locale << " " << AppLocalizations::keyName(c.key).toStdString();
}

// The rows that look like the wrong language are fallbacks: copy has no Spanish, Kazakh or
// Portuguese text and reads in Russian. Pairs of pt and pt_BR show where Brazil has its own word,
// and timelineUndo shows where it doesn't, "Anular" being the Portuguese text, while aiChatUndo
// has "Desfazer". The Russian OK is written with escapes because it is made of the Cyrillic
// letters U+041E and U+041A, which look just like the Latin ones the other locales use.
INSTANTIATE_TEST_SUITE_P(
    Samples, ExactTextTest,
    ::testing::Values(
        TextCase{"es", MessageKey::copy, "Копировать"}, TextCase{"kk", MessageKey::copy, "Копировать"},
        TextCase{"pt", MessageKey::copy, "Копировать"}, TextCase{"es", MessageKey::aiChatHint, "Сообщение…"},
        TextCase{"kk", MessageKey::aiChatHint, "Сообщение…"}, TextCase{"pt_BR", MessageKey::aiChatHint, "Сообщение…"},
        TextCase{"es", MessageKey::aiChatNew, "Новый чат"}, TextCase{"ru_CAT", MessageKey::aiChatNew, "Новый чат"},
        TextCase{"pt_BR", MessageKey::createTodo, "Criar tarefa"},
        TextCase{"pt_BR", MessageKey::settings, "Configurações"}, TextCase{"pt", MessageKey::settings, "Definições"},
        TextCase{"pt", MessageKey::reset, "Repor"}, TextCase{"pt_BR", MessageKey::reset, "Redefinir"},
        TextCase{"pt", MessageKey::search, "Pesquisar..."}, TextCase{"pt_BR", MessageKey::search, "Buscar..."},
        TextCase{"pt", MessageKey::delete_, "Eliminar"}, TextCase{"pt_BR", MessageKey::delete_, "Excluir"},
        TextCase{"pt", MessageKey::status, "Estado"}, TextCase{"pt_BR", MessageKey::status, "Status"},
        TextCase{"pt", MessageKey::onboarding_welcome_title, "Bem-vindo ao Vellora!"},
        TextCase{"pt_BR", MessageKey::onboarding_welcome_title, "Boas-vindas ao Vellora!"},
        // The project's own keys read as Brazil writes them.
        TextCase{"pt", MessageKey::aiChatDeleted, "Conversa eliminada"},
        TextCase{"pt_BR", MessageKey::aiChatDeleted, "Conversa excluída"},
        TextCase{"pt", MessageKey::aiChatUndo, "Anular"}, TextCase{"pt_BR", MessageKey::aiChatUndo, "Desfazer"},
        TextCase{"pt_BR", MessageKey::aiChatInputLimit, "É tudo o que o modelo consegue ler em uma mensagem."},
        TextCase{"pt_BR", MessageKey::timelineUndo, "Anular"},
        TextCase{"pt_BR", MessageKey::aiChatShowMore, "Mostrar mais"}, TextCase{"ru_CAT", MessageKey::add, "Мяу"},
        TextCase{"ru_CAT", MessageKey::delete_todo, "Мяуууу мррррр"},
        TextCase{"ru_CAT", MessageKey::noTodosAvailable, "Мур мррр мяу."},
        TextCase{"ru_CAT", MessageKey::notificationFiveMinutes, "Мррр 5 мяу"},
        TextCase{"ru_CAT", MessageKey::search, "Мррррр..."},
        TextCase{"ru_CAT", MessageKey::onboarding_welcome_title, "Муррмяу мур мяу Мяуу!"},
        TextCase{"ru_CAT", MessageKey::aiAssistant, "Мяу-помощник"},
        TextCase{"ru_CAT", MessageKey::manualTab, "Лапками"}, TextCase{"ru_CAT", MessageKey::aiSelect, "Цап"},
        TextCase{"ru_CAT", MessageKey::aiDictate, "Промяукать"}, TextCase{"ru_CAT", MessageKey::support, "Мяу-помощь"},
        TextCase{"ru_CAT", MessageKey::timeline, "Хронология"}, TextCase{"ru_CAT", MessageKey::goals, "Цели"},
        TextCase{"ru_CAT", MessageKey::mcp, "MCP"}, TextCase{"es", MessageKey::apple, "Apple"},
        TextCase{"kk", MessageKey::macos, "MacOS"}, TextCase{"ru", MessageKey::telegram, "Telegram"},
        TextCase{"pt", MessageKey::mcp, "MCP"}, TextCase{"en", MessageKey::ok, "OK"},
        TextCase{"es", MessageKey::ok, "OK"}, TextCase{"pt", MessageKey::ok, "OK"},
        TextCase{"ru", MessageKey::ok, "\u041E\u041A"},
        TextCase{"en", MessageKey::aiCreatingTask, "Creating task\u2026"},
        TextCase{"en", MessageKey::aiChatHint, "Message\u2026"}, TextCase{"en", MessageKey::search, "Search..."}));

TEST(ExactTextTest, SearchKeepsThreeFullStopsAndDownloadSizeItsMiddleDot) {
  for (const QString& locale : kLocales) {
    const auto t = table(locale);
    // Two ways of writing the dots live side by side: the search text ends in three full stops,
    // while aiCreatingTask ends in the single character U+2026. The check after this one rules out
    // a text that has both.
    EXPECT_TRUE(t->search().endsWith("...")) << locale.toStdString();
    EXPECT_FALSE(t->search().contains(u'\u2026')) << locale.toStdString();
    // The dot is U+00B7 with a space on either side, and the size follows it directly, so the
    // check covers the inserted argument as well as the punctuation.
    EXPECT_TRUE(t->aiDownloadSize("1 GB").contains(u" \u00B7 1 GB")) << locale.toStdString();
    EXPECT_TRUE(t->aiCreatingTask().endsWith(u'\u2026')) << locale.toStdString();
  }
}

TEST(ExactTextTest, ToolListHasTenLinesJoinedByEmDashes) {
  for (const QString& locale : kLocales) {
    // es, kk, pt, pt_BR and ru_CAT all take this key from Russian, so the loop meets two different
    // lists, the English and the Russian. It still runs over every locale so that a list
    // translated later is held to the same shape.
    const QString list = table(locale)->mcpToolsList();
    const QStringList lines = list.split(u'\n');
    // Must stop the test when it fails, since the lines are read by position below. The locales
    // after the failing one are then not checked.
    ASSERT_EQ(lines.size(), 10) << locale.toStdString();
    // The line count alone would miss this: nine lines followed by a newline also split into ten
    // parts, the last one empty.
    EXPECT_FALSE(list.endsWith(u'\n'));
    for (const QString& line : lines) EXPECT_TRUE(line.contains(u" \u2014 ")) << line.toStdString();
    // The tool names are identifiers and stay the same in each language; only the description
    // after the dash is translated. With the check of the last line this fixes both ends of the
    // list.
    EXPECT_TRUE(lines.first().startsWith("list_projects"));
    EXPECT_TRUE(lines.last().startsWith("delete_tasks"));
  }
  // Index 7 is the eighth line. The whole line is compared, so the dash, its spaces and the
  // English description are fixed for this one.
  EXPECT_EQ(table("en")->mcpToolsList().split(u'\n')[7], "create_tasks \u2014 create several tasks at once");
}

}  // namespace
}  // namespace vellora
