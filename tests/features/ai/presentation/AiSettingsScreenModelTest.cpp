/*
 * Tests the AI settings screen at two levels. The fixture tests drive a screen model through
 * select, download, cancel and delete, then read the outcome from its card (the hero), its list of
 * rows and its action error. Those actions finish later, so the tests wait until the card or the
 * error has changed before they check the rest. The AiModelCardTest cases skip the fixture and
 * call the static functions card, failureText and fillLanguages with hand-made states, errors and
 * model data. Model files have to be installed before open(), which builds the objects and waits
 * for the first load.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "AiTestModels.h"
#include "DebugLog.h"
#include "ModelHubTestServer.h"
#include "TestHelpers.h"
#include "core/di/ProviderScope.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiLanguages.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/ModelDownloadError.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/presentation/AiSettingsScreenModel.h"
#include "features/localizations/data/AppLocalizationsDelegate.h"
#include "generated/AppLocalizations.h"

using namespace vellora;
using Kind = AiSettingsScreenModel::Kind;
using TierFilter = AiSettingsScreenModel::TierFilter;

namespace {

// Reads the names in display order, so comparing with namesOf() checks both which models are
// listed and their order.
std::vector<QString> rowNames(AiSettingsScreenModel& screen) {
  std::vector<QString> names;
  for (const AiModelCard& card : screen.rows()->rows()) names.push_back(card.name);
  return names;
}

std::vector<QString> namesOf(const std::vector<AiModel>& models) {
  std::vector<QString> names;
  for (const AiModel model : models) names.push_back(enumName(model));
  return names;
}

// The screen model over the real notifier and service, with a cache and a model hub of its own; with
// `withoutLiteRt` this build has no runtime for the LiteRT-LM speech models.
class AiSettingsScreenModelTest : public ::testing::Test {
 protected:
  // Builds the service on the first call and returns the same one afterwards, so withoutLiteRt
  // counts only on that first call. The flag points the speech runtime folder at an empty
  // temporary directory, which leaves no runtime to be found there.
  AiService& service(bool withoutLiteRt = false) {
    if (!service_) {
      AiService::Options options = models.options();
      options.hub.address = QUrl(hub.address());
      if (withoutLiteRt) options.speechRuntimeFolder = noRuntime.path();
      service_ = std::make_unique<AiService>(storage, options);
    }
    return *service_;
  }
  // The order matters: the override must be in the scope before setScope() hands that scope to the
  // screen, or the screen would not get this notifier. The item model tester is attached before
  // the scope is set, so it also watches the first filling of the rows. The wait for loaded()
  // keeps tests from reading a half-loaded state.
  AiSettingsScreenModel& open(bool withoutLiteRt = false) {
    notifier = std::make_shared<AiModelsNotifier>(service(withoutLiteRt));
    scope.overrideWith(aiModelsNotifier, notifier);
    screen = std::make_unique<AiSettingsScreenModel>();
    tester = std::make_unique<QAbstractItemModelTester>(screen->rows());
    screen->setScope(scope);
    test::await(notifier->loaded());
    return *screen;
  }

  // Members are destroyed in reverse order of declaration. The tester goes before the screen whose
  // rows it watches, the notifier and service follow, and the hub and temporary folders outlive
  // them all. Keep that order when adding a member.
  test::ModelHubTestServer hub;
  test::AiTestModels models;
  QTemporaryDir prefs;
  QTemporaryDir noRuntime;
  std::shared_ptr<LocaleStorageImpl> storage =
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs.filePath("prefs.json")));
  std::unique_ptr<AiService> service_;
  std::shared_ptr<AiModelsNotifier> notifier;
  ProviderScope scope;
  std::unique_ptr<AiSettingsScreenModel> screen;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(AiSettingsScreenModelTest, WithNothingSelectedTheCardRecommendsAndTheRestAreListed) {
  AiSettingsScreenModel& screen = open();
  const AiModelCard& hero = screen.hero();
  EXPECT_EQ(hero.name, "qwen17b");
  EXPECT_EQ(hero.status, AiModelStatus::NotDownloaded);
  EXPECT_EQ(hero.size, "1.1 GB");
  EXPECT_EQ(hero.details, "Balanced, needs 6 GB of memory or more · 1.1 GB · " + aiModelInfo(AiModel::qwen17b).licence);
  EXPECT_EQ(hero.speed, aiModelInfo(AiModel::qwen17b).speed);
  EXPECT_EQ(hero.smarts, aiModelInfo(AiModel::qwen17b).smarts);

  // The expected rows are derived from the catalogue by taking out the model on the card, so a
  // model added to the catalogue needs no change here.
  std::vector<AiModel> others = ofKind(AiModelKind::task);
  std::erase(others, AiModel::qwen17b);
  EXPECT_EQ(rowNames(screen), namesOf(others)) << "the fifteen others, in catalogue order";
}

TEST_F(AiSettingsScreenModelTest, SelectingARowSwapsItWithTheCardAndDeletingItBringsTheRecommendationBack) {
  // The file is in place before the service starts, so the model loads as Downloaded. It is still
  // a row and not the card, because having the file does not select the model.
  models.installModelFile(AiModel::qwen06b);
  AiSettingsScreenModel& screen = open();
  ASSERT_EQ(screen.rows()->rows().front().name, "qwen06b");
  EXPECT_EQ(screen.rows()->rows().front().status, AiModelStatus::Downloaded);
  // The spy is attached after open(), so signals from the first load are not counted and the swap
  // must account for exactly one.
  QSignalSpy heroChanges(&screen, &AiSettingsScreenModel::heroChanged);

  screen.select("qwen06b");
  ASSERT_TRUE(test::waitUntil([&] { return screen.hero().name == "qwen06b"; }));
  EXPECT_EQ(screen.hero().status, AiModelStatus::InUse);
  EXPECT_EQ(heroChanges.count(), 1);
  const std::vector<QString> names = rowNames(screen);
  EXPECT_EQ(std::count(names.begin(), names.end(), "qwen06b"), 0) << "the selected model is never a row";
  // While qwen17b was on the card, qwen06b was the first row, so it comes first in the catalogue.
  // Once it moves to the card each later model shifts up by one, and qwen17b, at catalogue index
  // 6, lands at row 5.
  EXPECT_EQ(names.at(5), "qwen17b") << "the former card model is back in its catalogue place";

  // Deleting the selected model also ends its selection: the card falls back to the recommended
  // qwen17b, and qwen06b returns to the front of the rows as NotDownloaded.
  screen.deleteModel("qwen06b");
  ASSERT_TRUE(test::waitUntil([&] { return screen.hero().name == "qwen17b"; }));
  EXPECT_EQ(screen.hero().status, AiModelStatus::NotDownloaded);
  EXPECT_EQ(screen.rows()->rows().front().status, AiModelStatus::NotDownloaded);
  EXPECT_TRUE(screen.actionError().isEmpty());
}

TEST_F(AiSettingsScreenModelTest, TheTierFilterNarrowsTheListAndASwitchOfKindResetsIt) {
  AiSettingsScreenModel& screen = open();
  QSignalSpy tierChanges(&screen, &AiSettingsScreenModel::tierChanged);
  const std::pair<TierFilter, AiModelTier> tiers[] = {{TierFilter::Fast, AiModelTier::fast},
                                                      {TierFilter::Balanced, AiModelTier::balanced},
                                                      {TierFilter::Accurate, AiModelTier::accurate}};
  // The second pass starts with the Accurate filter left over from the first, so it also runs a
  // switch of kind with a filter set.
  for (const Kind kind : {Kind::Task, Kind::Speech}) {
    screen.setKind(kind);
    const AiModelKind modelKind = kind == Kind::Task ? AiModelKind::task : AiModelKind::speech;
    // Read once before the filters are applied and left out of the expected rows for every tier,
    // so the card must keep its model whatever the filter.
    const QString hero = screen.hero().name;
    for (const auto& [filter, tier] : tiers) {
      screen.setTier(filter);
      std::vector<AiModel> expected;
      // The qualified vellora::tier is needed because the structured binding named tier hides the
      // function inside this loop.
      for (const AiModel model : ofKind(modelKind))
        if (vellora::tier(model) == tier && enumName(model) != hero) expected.push_back(model);
      EXPECT_EQ(rowNames(screen), namesOf(expected)) << toString(modelKind).toStdString() << " " << int(filter);
    }
  }
  EXPECT_EQ(screen.tier(), TierFilter::Accurate);
  // The loops have already emitted an unstated number of signals, so the checks below compare with
  // this count and not with a fixed total.
  const int before = int(tierChanges.count());
  screen.setTier(TierFilter::Accurate);
  EXPECT_EQ(tierChanges.count(), before) << "the selected chip again changes nothing";
  screen.setKind(Kind::Task);
  EXPECT_EQ(screen.tier(), TierFilter::All) << "a new kind shows every model again";
  EXPECT_EQ(tierChanges.count(), before + 1);
  // With the filter back at All, the one task model missing from the rows is the one on the card.
  EXPECT_EQ(screen.rows()->rows().size(), ofKind(AiModelKind::task).size() - 1);
}

// Every state a card can show, from a hand-made models state.
TEST(AiModelCardTest, EachStateOfTheModelsStateGivesItsAction) {
  const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale("en"));
  const AiModel model = AiModel::whisperTiny;
  const auto cardOf = [&](AiModelsState state) {
    return AiSettingsScreenModel::card(model, state, *texts, QLocale(QLocale::English));
  };
  const AiModelsState none;
  struct Case {
    const char* name;
    AiModelsState state;
    AiModelStatus::Status status;
    // A value of -1 means there is no fraction to show. It covers both a model that is not
    // downloading and a download whose size is not known yet, so the status is what tells the two
    // apart.
    double progress;
  };
  // Each state is the empty one with the named fields replaced. Designated initialisers must
  // follow the order in which the fields are declared, so selected comes before downloaded. The
  // "in use" case sets both: the model is chosen for its kind and its files are present.
  const Case cases[] = {
      {"not downloaded", none, AiModelStatus::NotDownloaded, -1},
      {"started, no byte count yet", none.copyWith({.progress = {{{model, std::nullopt}}}}), AiModelStatus::Downloading,
       -1},
      {"a quarter in", none.copyWith({.progress = {{{model, 0.25}}}}), AiModelStatus::Downloading, 0.25},
      {"downloaded", none.copyWith({.downloaded = {{model}}}), AiModelStatus::Downloaded, -1},
      {"in use", none.copyWith({.selected = {{{AiModelKind::speech, model}}}, .downloaded = {{model}}}),
       AiModelStatus::InUse, -1},
      {"cannot run here", none.copyWith({.unsupported = {{model}}}), AiModelStatus::Unsupported, -1},
  };
  for (const Case& c : cases) {
    const AiModelCard card = cardOf(c.state);
    EXPECT_EQ(card.status, c.status) << c.name;
    EXPECT_DOUBLE_EQ(card.progress, c.progress) << c.name;
    EXPECT_TRUE(card.failure.isEmpty()) << c.name;
  }
  // When a model is both downloaded and unsupported, Unsupported wins as the status, and the
  // separate downloaded flag keeps the fact that files exist.
  const AiModelCard leftover = cardOf(none.copyWith({.downloaded = {{model}}, .unsupported = {{model}}}));
  EXPECT_EQ(leftover.status, AiModelStatus::Unsupported);
  EXPECT_TRUE(leftover.downloaded) << "its files can still be deleted";
}

TEST(AiModelCardTest, AFailedDownloadSaysWhyInTheInterfaceLanguage) {
  const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale("en"));
  const AiModel model = AiModel::qwen06b;
  const std::pair<ModelDownloadFailure, QString> cases[] = {
      {ModelDownloadFailure::refused, "The model's address isn't a secure one, so nothing was downloaded."},
      {ModelDownloadFailure::network, "Couldn't download the model. Check your connection and try again."},
      {ModelDownloadFailure::stalled, "The server stopped sending the model. Try again later."},
      {ModelDownloadFailure::server, "The model server answered with an error. Try again later."},
      {ModelDownloadFailure::redirectLoop,
       "The model server sent the download round in circles (too many redirects). Try again later."},
      {ModelDownloadFailure::tooLarge,
       "The server sent far more than this model's size, so the download was stopped and removed."},
      {ModelDownloadFailure::notFound, "The model file isn't on the server, so it can't be downloaded."},
      {ModelDownloadFailure::verification, "The downloaded file was damaged and has been removed. Try again."},
      {ModelDownloadFailure::diskFull, "There isn't enough free disk space for this model."},
      {ModelDownloadFailure::cacheUnwritable, "The model folder can't be written to. Check its permissions."},
  };
  for (const auto& [failure, text] : cases) {
    // The state holds a failure in two places: failed says that the download failed, failures says
    // why. Both are filled here, and the case after the loop fills only the first.
    const AiModelsState state = AiModelsState{}.copyWith({.failed = {{model}}, .failures = {{{model, failure}}}});
    const AiModelCard card = AiSettingsScreenModel::card(model, state, *texts, QLocale(QLocale::English));
    EXPECT_EQ(card.failure, text) << int(failure);
    EXPECT_EQ(card.status, AiModelStatus::NotDownloaded) << "the download is offered again";
  }
  // A failed model with no recorded reason still needs a message, so the card falls back to the
  // general aiDownloadFailed text.
  const AiModelsState unexplained = AiModelsState{}.copyWith({.failed = {{model}}});
  EXPECT_EQ(AiSettingsScreenModel::card(model, unexplained, *texts, QLocale(QLocale::English)).failure,
            texts->aiDownloadFailed());
}

TEST(AiModelCardTest, AFailedActionSaysWhatFailedInTheInterfaceLanguageNeverTheRawError) {
  using Action = AiSettingsScreenModel::Action;
  // The message holds a file path, which must not reach the user; the expected texts below contain
  // none of it.
  const std::runtime_error raw("could not remove /home/someone/.cache/models/qwen");
  const ModelDownloadError full(ModelDownloadFailure::diskFull, "No space left on device");
  struct Case {
    const char* locale;
    Action action;
    // Held by reference because a copy into a std::exception would slice off the
    // ModelDownloadError part, and with it the failure that picks the text. The errors above
    // outlive the loop, so the reference stays valid.
    const std::exception& error;
    QString text;
  };
  // Delete and Select have one text each, whatever the error. Download looks at the error's type:
  // a ModelDownloadError gives the text of its own failure, here diskFull, while another exception
  // gives the text for an unwritable model folder.
  for (const Case& c : {
           Case{"en", Action::Delete, raw, "Couldn't delete the model's files. Try again."},
           Case{"ru", Action::Delete, raw, "Не удалось удалить файлы модели. Попробуйте ещё раз."},
           Case{"pt_BR", Action::Delete, raw, "Não foi possível excluir os arquivos do modelo. Tente de novo."},
           Case{"en", Action::Select, raw, "Couldn't switch to this model. Try again."},
           Case{"es", Action::Select, raw, "No se ha podido cambiar a este modelo. Inténtalo de nuevo."},
           Case{"en", Action::Download, raw, "The model folder can't be written to. Check its permissions."},
           Case{"en", Action::Download, full, "There isn't enough free disk space for this model."},
       }) {
    const std::unique_ptr<AppLocalizations> texts =
        lookupAppLocalizations(AppLocale::parse(QString::fromUtf8(c.locale)));
    EXPECT_EQ(AiSettingsScreenModel::failureText(c.action, c.error, *texts), c.text) << c.locale << int(c.action);
  }
}

TEST_F(AiSettingsScreenModelTest, ASelectThatCannotBeStoredSaysSoAndLogsWhy) {
  models.installModelFile(AiModel::qwen06b);
  AiSettingsScreenModel& screen = open();
  // This must follow open(), so that loading is over before the path is blocked. The result of
  // remove() is not checked, since the file may not have been written yet; the check on mkpath()
  // is what proves that a folder now stands there.
  QFile::remove(prefs.filePath("prefs.json"));
  ASSERT_TRUE(QDir().mkpath(prefs.filePath("prefs.json"))) << "a folder where the preferences file goes";
  // Created before select() so that it is listening when the write fails.
  test::DebugLog log;
  screen.select("qwen06b");
  ASSERT_TRUE(test::waitUntil([&] { return !screen.actionError().isEmpty(); }));
  EXPECT_EQ(screen.actionError(), "Couldn't switch to this model. Try again.");
  EXPECT_TRUE(log.lines().filter("Cannot write preferences").size() == 1) << log.lines().join("\n").toStdString();
  // A choice that could not be stored must not show as made, so the card keeps its former model.
  EXPECT_NE(screen.hero().name, "qwen06b");
}

TEST(AiModelCardTest, LanguagesShowThreeBadgesAndACountWithEveryNameSorted) {
  const std::unique_ptr<AppLocalizations> kazakh = lookupAppLocalizations(AppLocale("kk"));
  const QLocale locale(QStringLiteral("kk"));
  AiModelInfo info = aiModelInfo(AiModel::qwen06b);
  // Four languages against three badges: Kazakh, Russian and English become badges, in that order
  // and not in the order listed here, while German shows up only in the count of 4 and in the
  // tooltip.
  info.languageCodes = QStringList{"en", "kk", "ru", "de"};
  AiModelCard card;
  AiSettingsScreenModel::fillLanguages(card, info, *kazakh, locale);
  const QString kk = languageName("kk", locale), ru = languageName("ru", locale), en = languageName("en", locale),
                de = languageName("de", locale);
  EXPECT_EQ(card.languageBadges, (QStringList{kk, ru, en}));
  EXPECT_EQ(card.languageCount, kazakh->aiLanguages(4));
  QStringList sorted{kk, ru, en, de};
  // This sorts by QString's operator<, which compares code units and ignores the locale's
  // alphabet. The tooltip is compared with the joined result, so sorting it by locale rules
  // instead could fail here.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(card.languageTooltip, sorted.join(", "));

  const std::unique_ptr<AppLocalizations> english = lookupAppLocalizations(AppLocale("en"));
  struct Case {
    int count;
    bool atLeast;
    QString text;
  };
  for (const Case& c :
       {Case{140, true, "140+ languages"}, Case{1, false, "1 language"}, Case{2, false, "2 languages"}}) {
    // Without a list of codes the card relies on languageCount alone: 140 with atLeast gives "140+
    // languages", and 1 gives the singular form. There are then no badges, and the tooltip
    // explains why the names are missing.
    info.languageCodes = std::nullopt;
    info.languageCount = c.count;
    info.languagesAtLeast = c.atLeast;
    // A fresh card for each case, so a text left from the case before cannot make a check pass.
    AiModelCard unlisted;
    AiSettingsScreenModel::fillLanguages(unlisted, info, *english, QLocale(QLocale::English));
    EXPECT_TRUE(unlisted.languageBadges.isEmpty());
    EXPECT_EQ(unlisted.languageCount, c.text);
    EXPECT_EQ(unlisted.languageTooltip, "The developer doesn't publish the full list of languages.");
  }
}

TEST_F(AiSettingsScreenModelTest, SpeechModelsThatCannotRunHereAreMarkedNeverSelectedAndNeverRecommended) {
  AiSettingsScreenModel& screen = open(/*withoutLiteRt=*/true);
  screen.setKind(Kind::Speech);
  const AiModelsState& state = notifier->state();
  // The recommendation takes into account what this build can run, so the expected name comes from
  // the loaded state and not from a fixed model.
  EXPECT_EQ(screen.hero().name, enumName(state.recommended(AiModelKind::speech)));
  EXPECT_NE(screen.hero().status, AiModelStatus::Unsupported) << "the card leads to working dictation";

  int unsupported = 0;
  for (const AiModelCard& card : screen.rows()->rows()) {
    // A model with an asrPreset is one that needs the missing runtime, so in this setup having a
    // preset and being Unsupported must go together, in both directions.
    const bool runs = !aiModelInfo(*aiModelFromName(card.name)).asrPreset;
    EXPECT_EQ(card.status == AiModelStatus::Unsupported, !runs) << card.name.toStdString();
    const AiModel model = *aiModelFromName(card.name);
    // An unsupported model's details are just the size and licence. One that runs has more text,
    // its tier, so the equality below must fail for it.
    const QString sizeAndLicence = size(model) + " · " + aiModelInfo(model).licence;
    EXPECT_EQ(card.details == sizeAndLicence, !runs)
        << "only a model that runs here names its tier: " << card.details.toStdString();
    unsupported += runs ? 0 : 1;
  }
  // Without this the loop could pass having met no unsupported model. It also ensures that the
  // search below finds one, as its result is dereferenced without a check.
  ASSERT_GT(unsupported, 0);
  const QString liteRt = enumName(*std::find_if(allAiModels().begin(), allAiModels().end(),
                                                [](AiModel m) { return aiModelInfo(m).asrPreset.has_value(); }));
  screen.select(liteRt);
  screen.download(liteRt);
  // The condition never holds, so this just lets events run for a short while. A download or
  // selection started by mistake gets the chance to show itself before the checks that nothing
  // happened.
  test::waitUntil([] { return false; }, 50);
  EXPECT_FALSE(notifier->state().selected.contains(AiModelKind::speech));
  EXPECT_TRUE(notifier->state().progress.empty()) << "nothing to download that cannot run";
  EXPECT_TRUE(hub.requests().empty());
}

TEST_F(AiSettingsScreenModelTest, ADownloadShowsItsBarThenItsReasonWhenTheHubFails) {
  AiSettingsScreenModel& screen = open();
  const AiModel model = AiModel::qwen17b;
  hub.serveModel(model, 256 * 1024);
  // The slow fault stretches the transfer of this 256 KiB file, so that the test can see progress
  // above zero and cancel before the download ends.
  hub.setFault(uris(model).front(), test::ModelHubTestServer::Fault::slow);
  screen.download("qwen17b");
  ASSERT_TRUE(test::waitUntil([&] { return screen.hero().progress > 0; }));
  EXPECT_EQ(screen.hero().status, AiModelStatus::Downloading);
  screen.cancel("qwen17b");
  ASSERT_TRUE(test::waitUntil([&] { return screen.hero().status == AiModelStatus::NotDownloaded; }));
  EXPECT_TRUE(screen.hero().failure.isEmpty()) << "a cancel is not a failure";
  // A cancelled download keeps what it has received. The partial flag reports this, because the
  // status alone reads NotDownloaded, as if nothing were there.
  EXPECT_TRUE(screen.hero().partial) << "what it left can be deleted";

  hub.setFault(uris(model).front(), test::ModelHubTestServer::Fault::serverError);
  screen.download("qwen17b");
  ASSERT_TRUE(test::waitUntil([&] { return !screen.hero().failure.isEmpty(); }));
  EXPECT_EQ(screen.hero().failure, "The model server answered with an error. Try again later.");
  EXPECT_EQ(screen.hero().status, AiModelStatus::NotDownloaded);

  // The fault is not cleared first, so the test relies on the failed download having used it up.
  screen.download("qwen17b");
  // No select() is called: with nothing selected before, the finished download goes straight to
  // InUse. The longer timeout leaves room for the whole transfer.
  ASSERT_TRUE(test::waitUntil([&] { return screen.hero().status == AiModelStatus::InUse; }, 20000));
  EXPECT_TRUE(screen.hero().failure.isEmpty()) << "the next download clears the reason";
  EXPECT_FALSE(screen.hero().partial);
}

}  // namespace
