#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "AiTestModels.h"
#include "ModelHubTestServer.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"
#include "features/ai/notifiers/AiModelsNotifier.h"

using namespace vellora;
using Fault = test::ModelHubTestServer::Fault;

namespace {

constexpr qsizetype kFileBytes = 192 * 1024;

// The real notifier over a real service whose downloads come from a test hub of its own.
class AiModelsDownloadTest : public ::testing::Test {
 protected:
  AiService::Options options() const {
    AiService::Options options = models.options();
    options.hub.address = QUrl(hub.address());
    options.hub.stallTimeout = std::chrono::seconds(1);
    return options;
  }

  AiModelsNotifier& notifier() {
    if (!notifier_) {
      notifier_ = std::make_unique<AiModelsNotifier>(service);
      test::await(notifier_->loaded());
      QObject::connect(notifier_.get(), &StateNotifier::stateChanged, [this] {
        for (const auto& [model, value] : notifier_->state().progress) {
          if (value) progress[model].push_back(*value);
        }
      });
    }
    return *notifier_;
  }

  [[nodiscard]] const AiModelsState& state() { return notifier().state(); }
  [[nodiscard]] bool cached(const AiFileSource& source) const { return models.manager().lookup(source).has_value(); }
  // Whether anything of the source is left in the cache, a partial file included.
  [[nodiscard]] bool traces(const AiFileSource& source) const {
    return QFileInfo::exists(models.manager().entryFolder(source));
  }
  void waitForBytes(AiModel model) {
    ASSERT_TRUE(test::waitUntil([&] { return !progress[model].empty(); })) << "no byte count arrived";
  }

  test::ModelHubTestServer hub;
  test::AiTestModels models;
  QTemporaryDir prefs;
  std::shared_ptr<LocaleStorageImpl> storage =
      std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs.filePath("prefs.json")));
  AiService service{storage, options()};
  std::map<AiModel, std::vector<double>> progress;  // every fraction published, per model

 private:
  std::unique_ptr<AiModelsNotifier> notifier_;
};

TEST_F(AiModelsDownloadTest, ATwoFileModelCountsItsFirstFileOnTopAndBecomesTheSelectedOne) {
  const AiModel model = AiModel::qwenAsr06b;
  hub.serveModel(model, kFileBytes, /*redirect=*/true);
  test::await(notifier().download(model));

  EXPECT_TRUE(state().downloaded.contains(model));
  EXPECT_FALSE(state().progress.contains(model));
  EXPECT_EQ(state().ready(AiModelKind::speech), model) << "the first model of its kind is selected";
  EXPECT_EQ(storage->getString("ai_speech_model"), "qwenAsr06b");
  const std::vector<double>& seen = progress[model];
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes back";
  EXPECT_LE(seen.back(), 1.0);
  EXPECT_DOUBLE_EQ(seen.back(), 2.0 * kFileBytes / static_cast<double>(aiModelInfo(model).sizeBytes))
      << "the projector's bytes come on top of the model file's";
  for (const AiFileSource& source : uris(model)) {
    EXPECT_TRUE(cached(source));
    EXPECT_EQ(hub.requestsFor(source).size(), 1U);
  }
}

TEST_F(AiModelsDownloadTest, ProgressStopsAtOneWhenTheFilesHoldMoreThanTheCatalogueSays) {
  const AiModel model = AiModel::whisperTiny;  // 43,596,754 bytes in the catalogue
  hub.serveModel(model, 24 * 1000 * 1000);
  test::await(notifier().download(model));
  ASSERT_TRUE(state().downloaded.contains(model));
  const std::vector<double>& seen = progress[model];
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1.0);
}

TEST_F(AiModelsDownloadTest, FilesInTheCacheAreNotFetchedAgain) {
  const AiModel model = AiModel::qwenAsr06b;
  hub.serveModel(model, kFileBytes);
  models.installFile(aiModelInfo(model).modelUri, test::ModelHubTestServer::ggufBytes(kFileBytes));
  test::await(notifier().download(model));
  EXPECT_TRUE(state().downloaded.contains(model));
  EXPECT_FALSE(state().partial.contains(model));
  EXPECT_TRUE(hub.requestsFor(aiModelInfo(model).modelUri).empty());
  EXPECT_EQ(hub.requestsFor(*aiModelInfo(model).projectorUri).size(), 1U);

  // Everything on disk already: downloaded without a byte count and without a request.
  hub.clearRequests();
  models.installFile(aiModelInfo(AiModel::qwen06b).modelUri, test::ModelHubTestServer::ggufBytes(kFileBytes));
  test::await(notifier().download(AiModel::qwen06b));
  EXPECT_TRUE(state().downloaded.contains(AiModel::qwen06b));
  EXPECT_TRUE(progress[AiModel::qwen06b].empty());
  EXPECT_TRUE(hub.requests().empty());
}

TEST_F(AiModelsDownloadTest, ALaterDownloadOfAKindKeepsTheSelection) {
  hub.serveModel(AiModel::qwen06b, kFileBytes);
  hub.serveModel(AiModel::qwen35_08b, kFileBytes);
  test::await(notifier().download(AiModel::qwen06b));
  test::await(notifier().download(AiModel::qwen35_08b));
  EXPECT_EQ(state().downloaded, (std::set<AiModel>{AiModel::qwen06b, AiModel::qwen35_08b}));
  EXPECT_EQ(state().ready(AiModelKind::task), AiModel::qwen06b);
}

TEST_F(AiModelsDownloadTest, SeveralModelsDownloadAtOnceAndASecondStartOfOneIsIgnored) {
  hub.serveModel(AiModel::qwen06b, kFileBytes);
  hub.serveModel(AiModel::whisperTiny, kFileBytes);
  hub.setFault(aiModelInfo(AiModel::qwen06b).modelUri, Fault::slow);
  QFuture<void> first = notifier().download(AiModel::qwen06b);
  QFuture<void> again = notifier().download(AiModel::qwen06b);
  EXPECT_TRUE(again.isFinished()) << "the running download is not started twice";
  test::await(notifier().download(AiModel::whisperTiny));
  EXPECT_TRUE(state().downloaded.contains(AiModel::whisperTiny));
  EXPECT_TRUE(state().progress.contains(AiModel::qwen06b)) << "the slow one still runs";
  test::await(first);
  EXPECT_TRUE(state().downloaded.contains(AiModel::qwen06b));
  EXPECT_EQ(hub.requestsFor(aiModelInfo(AiModel::qwen06b).modelUri).size(), 1U);
}

TEST_F(AiModelsDownloadTest, ACancelledDownloadIsNeitherFailedNorDownloadedAndStopsAtOnce) {
  const AiModel model = AiModel::qwen06b;
  hub.serveModel(model, 8 * 1024 * 1024);
  hub.setFault(aiModelInfo(model).modelUri, Fault::slow);
  notifier().cancel(model);  // nothing runs: nothing happens
  QFuture<void> download = notifier().download(model);
  waitForBytes(model);
  notifier().cancel(model);
  test::await(download, 1000);
  ASSERT_TRUE(download.isFinished()) << "a cancel ends the transfer at once";
  EXPECT_FALSE(state().progress.contains(model));
  EXPECT_FALSE(state().failed.contains(model));
  EXPECT_FALSE(state().downloaded.contains(model));
  EXPECT_EQ(state().ready(AiModelKind::task), std::nullopt);
}

TEST_F(AiModelsDownloadTest, ACancelledDownloadLeavesAPartThatALaterStartSeesAndDeleteRemoves) {
  const AiModel model = AiModel::qwen06b;
  const AiFileSource source = aiModelInfo(model).modelUri;
  hub.serveModel(model, 8 * 1024 * 1024);
  hub.setFault(source, Fault::slow);
  QFuture<void> download = notifier().download(model);
  waitForBytes(model);
  notifier().cancel(model);
  test::await(download);
  EXPECT_TRUE(state().partial.contains(model)) << "its part can be deleted";
  ASSERT_TRUE(models.manager().hasPartial(source));

  AiModelsNotifier restarted(service);
  test::await(restarted.loaded());
  EXPECT_TRUE(restarted.state().partial.contains(model)) << "the part is known after a restart";
  EXPECT_FALSE(restarted.state().downloaded.contains(model));

  test::await(notifier().deleteModel(model));
  EXPECT_FALSE(state().partial.contains(model));
  EXPECT_FALSE(traces(source)) << "nothing of it is left on disk";
}

TEST_F(AiModelsDownloadTest, AFailedSecondFileKeepsTheFirstAndTheRetryFetchesOnlyTheSecond) {
  const AiModel model = AiModel::qwenAsr06b;
  const AiFileSource projector = *aiModelInfo(model).projectorUri;
  hub.serveModel(model, kFileBytes);
  hub.setFault(projector, Fault::serverError);
  test::await(notifier().download(model));
  EXPECT_TRUE(state().failed.contains(model));
  EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::server);
  EXPECT_FALSE(state().downloaded.contains(model));
  EXPECT_TRUE(cached(aiModelInfo(model).modelUri));
  EXPECT_TRUE(state().partial.contains(model)) << "its first file can be deleted";

  hub.clearRequests();
  QFuture<void> retry = notifier().download(model);
  EXPECT_FALSE(state().failed.contains(model)) << "a new download clears the failure at once";
  test::await(retry);
  EXPECT_TRUE(state().downloaded.contains(model));
  EXPECT_TRUE(hub.requestsFor(aiModelInfo(model).modelUri).empty());
  EXPECT_EQ(hub.requestsFor(projector).size(), 1U);
}

TEST_F(AiModelsDownloadTest, ABrokenTransferResumesFromWhereItStopped) {
  const AiModel model = AiModel::qwen06b;
  const AiFileSource source = aiModelInfo(model).modelUri;
  const QByteArray content = test::ModelHubTestServer::ggufBytes(kFileBytes);
  hub.serve(source, {content, /*redirect=*/true, true, {}});
  hub.setFault(source, Fault::dropHalfway);
  test::await(notifier().download(model));
  EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::network);

  hub.clearRequests();
  test::await(notifier().download(model));
  ASSERT_TRUE(state().downloaded.contains(model));
  const std::vector<test::ModelHubTestServer::Request> requests = hub.requestsFor(source);
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].range, "bytes=" + QByteArray::number(kFileBytes / 2) + "-");
  QFile file(models.manager().lookup(source)->filePath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), content);
}

TEST_F(AiModelsDownloadTest, APartialFileTheHubCannotContinueStartsAgainFromZero) {
  struct Case {
    const char* name;
    Fault fault;
    qsizetype partialBytes;
  };
  const Case cases[] = {
      {"the hub answers 200 to the range", Fault::ignoreRange, kFileBytes / 3},
      {"the partial file is longer than the file (416)", Fault::none, kFileBytes + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AiModel model = AiModel::qwen06b;
    const AiFileSource source = aiModelInfo(model).modelUri;
    const QByteArray content = test::ModelHubTestServer::ggufBytes(kFileBytes);
    hub.serve(source, {content, false, true, {}});
    hub.setFault(source, c.fault);
    QDir().mkpath(models.manager().entryFolder(source));
    QFile partial(models.manager().entryFolder(source) + "/" + source.fileName + ".part");
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write(QByteArray(c.partialBytes, 'z'));
    partial.close();

    test::await(notifier().download(model));
    ASSERT_TRUE(state().downloaded.contains(model));
    QFile file(models.manager().lookup(source)->filePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    test::await(notifier().deleteModel(model));
  }
}

TEST_F(AiModelsDownloadTest, AFileThatIsNotTheAnnouncedOneFailsAndLeavesNothing) {
  struct Case {
    const char* name;
    Fault fault;
    bool redirect;
    QByteArray content;
  };
  const Case cases[] = {
      {"one byte less than the hub announces", Fault::wrongLength, true,
       test::ModelHubTestServer::ggufBytes(kFileBytes)},
      {"another SHA-256 than the hub's (linked)", Fault::wrongHash, true,
       test::ModelHubTestServer::ggufBytes(kFileBytes)},
      {"another SHA-256 than the hub's (ETag)", Fault::wrongHash, false,
       test::ModelHubTestServer::ggufBytes(kFileBytes)},
      {"no GGUF magic", Fault::none, false, QByteArray(kFileBytes, 'x')},
      {"a GGUF cut short of its tensors, announced at its cut length", Fault::none, false,
       test::ModelHubTestServer::ggufBytes(kFileBytes).left(kFileBytes / 2)},
      {"a sound GGUF header without tensors", Fault::none, false,
       test::ModelHubTestServer::ggufBytes(500'000, 'a', {.tensor = false})},
      {"a GGUF that names no architecture", Fault::none, false,
       test::ModelHubTestServer::ggufBytes(kFileBytes, 'a', {.architecture = false})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AiModel model = AiModel::qwen06b;
    const AiFileSource source = aiModelInfo(model).modelUri;
    hub.serve(source, {c.content, c.redirect, true, {}});
    hub.setFault(source, c.fault);
    test::await(notifier().download(model));
    EXPECT_TRUE(state().failed.contains(model));
    EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::verification);
    EXPECT_FALSE(state().downloaded.contains(model));
    EXPECT_FALSE(traces(source)) << "the bad file is removed";
  }
}

TEST_F(AiModelsDownloadTest, AHubThatSendsNothingOrAlmostNothingFailsTheDownloadAfterTheTimeout) {
  for (const Fault fault : {Fault::stall, Fault::drip}) {
    SCOPED_TRACE(int(fault));
    const AiModel model = AiModel::qwen06b;
    hub.serveModel(model, kFileBytes);
    hub.setFault(aiModelInfo(model).modelUri, fault);
    test::await(notifier().download(model), 8000);
    EXPECT_FALSE(state().progress.contains(model)) << "not running for ever";
    EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::stalled);
    EXPECT_FALSE(traces(aiModelInfo(model).modelUri)) << "the few bytes that came in are not kept as a part";
  }
}

TEST_F(AiModelsDownloadTest, ABodyThatNeverEndsIsStoppedSoonAfterItsModelsSizeAndRemoved) {
  const AiModel model = AiModel::whisperTiny;  // 43,596,754 bytes in the catalogue
  const AiFileSource source = aiModelInfo(model).modelUri;
  hub.serveModel(model, kFileBytes);
  // Without a length, the bytes themselves stop it past the model's size.
  hub.setFault(source, Fault::endless);
  test::await(notifier().download(model), 20000);
  ASSERT_FALSE(state().progress.contains(model)) << "not running for ever";
  EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::tooLarge);
  EXPECT_FALSE(traces(source)) << "the part is removed";
  EXPECT_FALSE(state().partial.contains(model));
  ASSERT_FALSE(progress[model].empty());
  EXPECT_EQ(progress[model].back(), 1.0) << "it stopped only past the model's size";

  // A length far past the model's size stops it before the first byte is written.
  progress.clear();
  hub.setFault(source, Fault::hugeLength);
  test::await(notifier().download(model), 8000);
  ASSERT_FALSE(state().progress.contains(model));
  EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::tooLarge);
  EXPECT_FALSE(traces(source));
  EXPECT_TRUE(progress[model].empty()) << "nothing was written";
}

TEST_F(AiModelsDownloadTest, ARedirectLoopEndsAfterTheRedirectLimitAndSaysSo) {
  const AiModel model = AiModel::qwen06b;
  const AiFileSource source = aiModelInfo(model).modelUri;
  hub.serveModel(model, kFileBytes);
  hub.setFault(source, Fault::redirectLoop, 1000);
  test::await(notifier().download(model), 8000);
  EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::redirectLoop);
  EXPECT_EQ(hub.requestsFor(source).size(), std::size_t(ModelHubSettings{}.maxRedirects + 1));
  EXPECT_FALSE(traces(source)) << "no empty part is left to delete";
  EXPECT_FALSE(state().partial.contains(model));
}

TEST_F(AiModelsDownloadTest, AFileTheHubDoesNotHaveIsNotFoundRatherThanAServerError) {
  const AiModel model = AiModel::qwen06b;
  test::await(notifier().download(model));
  ASSERT_FALSE(hub.requests().empty()) << "the hub was asked";
  EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::notFound);
  EXPECT_FALSE(state().downloaded.contains(model));
}

TEST_F(AiModelsDownloadTest, AFullDiskOrAnUnwritableCacheFailsAndLeavesNoPartialFile) {
  const AiModel model = AiModel::qwen06b;
  const AiFileSource source = aiModelInfo(model).modelUri;
  hub.serveModel(model, kFileBytes);
  const QString folder = models.manager().entryFolder(source);
  const QString partial = folder + "/" + source.fileName + ".part";
  ASSERT_TRUE(QDir().mkpath(folder));
  // Writing "fills the disk": the partial file is the device that is always full.
  ASSERT_TRUE(QFile::link("/dev/full", partial));
  test::await(notifier().download(model));
  EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::diskFull);
  EXPECT_FALSE(QFileInfo(partial).exists() || QFileInfo(partial).isSymLink());

  // The cache folder cannot be made: a file stands where it belongs.
  hub.clearRequests();
  ASSERT_TRUE(QDir(models.cacheFolder()).removeRecursively());
  QFile blocker(models.cacheFolder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  test::await(notifier().download(model));
  EXPECT_EQ(state().failures.at(model), ModelDownloadFailure::cacheUnwritable);
  EXPECT_TRUE(hub.requestsFor(source).empty());
}

TEST_F(AiModelsDownloadTest, TheCacheIsPrivateToTheUser) {
  QDir().mkpath(models.cacheFolder());
  QFile::setPermissions(models.cacheFolder(), QFileDevice::Permissions(0x7755));
  hub.serveModel(AiModel::qwen06b, kFileBytes);
  test::await(notifier().download(AiModel::qwen06b));
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  const auto ownerBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
  const ModelCacheEntry entry = *models.manager().lookup(aiModelInfo(AiModel::qwen06b).modelUri);
  EXPECT_EQ(QFileInfo(models.cacheFolder()).permissions() & ~ownerBits, QFileDevice::Permissions());
  EXPECT_EQ(QFileInfo(entry.folderPath).permissions() & ~ownerBits, QFileDevice::Permissions());
  EXPECT_EQ(QFileInfo(entry.filePath).permissions() & ~ownerBits, QFileDevice::Permissions());
  EXPECT_EQ(QFileInfo(models.cacheFolder()).permissions() & ownerOnly, ownerOnly);
}

TEST_F(AiModelsDownloadTest, DeletingTheSelectedModelClearsReadyAndAnotherKeepsTheSelection) {
  hub.serveModel(AiModel::qwen06b, kFileBytes);
  hub.serveModel(AiModel::qwen35_08b, kFileBytes);
  test::await(notifier().download(AiModel::qwen06b));
  test::await(notifier().download(AiModel::qwen35_08b));

  test::await(notifier().deleteModel(AiModel::qwen35_08b));
  EXPECT_EQ(state().ready(AiModelKind::task), AiModel::qwen06b);
  test::await(notifier().deleteModel(AiModel::qwen06b));
  EXPECT_EQ(state().ready(AiModelKind::task), std::nullopt);
  EXPECT_FALSE(state().selected.contains(AiModelKind::task));
  EXPECT_FALSE(storage->getString("ai_model").has_value());
  EXPECT_TRUE(state().downloaded.empty());
  EXPECT_FALSE(traces(aiModelInfo(AiModel::qwen06b).modelUri));
}

TEST_F(AiModelsDownloadTest, DeletingAModelWhileItDownloadsStopsItAndNothingComesBack) {
  const AiModel model = AiModel::qwenAsr06b;
  hub.serveModel(model, 4 * 1024 * 1024);
  hub.setFault(*aiModelInfo(model).projectorUri, Fault::slow);
  QFuture<void> download = notifier().download(model);
  ASSERT_TRUE(test::waitUntil([&] { return !hub.requestsFor(*aiModelInfo(model).projectorUri).empty(); }));
  test::await(notifier().deleteModel(model), 2000);
  EXPECT_TRUE(download.isFinished()) << "the download ended before the files went";
  EXPECT_FALSE(state().progress.contains(model));
  EXPECT_FALSE(state().downloaded.contains(model));
  EXPECT_FALSE(state().failed.contains(model));
  test::waitUntil([] { return false; }, 200);
  for (const AiFileSource& source : uris(model)) EXPECT_FALSE(traces(source)) << source.fileName.toStdString();
  EXPECT_EQ(state().ready(AiModelKind::speech), std::nullopt);
}

TEST_F(AiModelsDownloadTest, ADisposedNotifierCancelsItsDownloadsAndPublishesNothingMore) {
  hub.serveModel(AiModel::qwen06b, 8 * 1024 * 1024);
  hub.setFault(aiModelInfo(AiModel::qwen06b).modelUri, Fault::slow);
  QFuture<void> download = notifier().download(AiModel::qwen06b);
  waitForBytes(AiModel::qwen06b);
  int published = 0;
  QObject::connect(&notifier(), &StateNotifier::stateChanged, [&] { ++published; });
  notifier().dispose();
  test::await(download, 1000);
  EXPECT_TRUE(download.isFinished());
  EXPECT_EQ(published, 0);
}

TEST_F(AiModelsDownloadTest, TheHubAddressComesFromThePreferenceAndOnlyHttpsOrLoopbackIsUsed) {
  hub.serveModel(AiModel::qwen06b, kFileBytes);
  test::await(storage->setString("ai_model_hub", "http://203.0.113.9:1"));
  test::await(notifier().download(AiModel::qwen06b));
  EXPECT_EQ(state().failures.at(AiModel::qwen06b), ModelDownloadFailure::refused);

  // A hub that redirects to plain HTTP elsewhere is not followed.
  test::await(storage->remove("ai_model_hub"));
  hub.serve(aiModelInfo(AiModel::qwen06b).modelUri,
            {test::ModelHubTestServer::ggufBytes(kFileBytes), true, true, "http://203.0.113.9/file.gguf"});
  test::await(notifier().download(AiModel::qwen06b));
  EXPECT_EQ(state().failures.at(AiModel::qwen06b), ModelDownloadFailure::refused);
  EXPECT_EQ(hub.requests().size(), 1U);
}

}  // namespace
