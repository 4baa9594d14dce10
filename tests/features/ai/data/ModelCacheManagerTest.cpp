#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "features/ai/data/ModelCacheManager.h"

using namespace vellora;

namespace {

using Json = nlohmann::ordered_json;

const AiFileSource kSource = aiModelInfo(AiModel::qwen06b).modelUri;

class ModelCacheManagerTest : public ::testing::Test {
 protected:
  QString folder() const { return dir_.path() + QStringLiteral("/models"); }

  // A finished download of kSource whose metadata was written under another cache location.
  QString placeEntry(const QString& recordedFolder) {
    ModelCacheManager cache(folder());
    const QString entry = cache.entryFolder(kSource);
    QDir().mkpath(entry);
    writeFile(entry + QLatin1Char('/') + kSource.fileName, "weights");
    Json metadata = Json::object();
    metadata["key"] = kSource.path().toStdString();
    metadata["file_name"] = kSource.fileName.toStdString();
    metadata["file_path"] = (recordedFolder + QLatin1Char('/') + kSource.fileName).toStdString();
    metadata["size_bytes"] = 7;
    metadata["etag"] = "abc";
    writeMetadata(entry, metadata);
    return entry;
  }

  static void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  static void writeMetadata(const QString& entry, const Json& metadata) {
    writeFile(entry + QStringLiteral("/metadata.json"), QByteArray::fromStdString(metadata.dump()));
  }

  static Json readMetadata(const QString& entry) {
    QFile file(entry + QStringLiteral("/metadata.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Json::parse(file.readAll().toStdString());
  }

  QTemporaryDir dir_;
};

}  // namespace

TEST_F(ModelCacheManagerTest, RecordsLooksUpAndRemovesAnEntry) {
  ModelCacheManager cache(folder());
  EXPECT_FALSE(cache.lookup(kSource).has_value());
  QDir().mkpath(cache.entryFolder(kSource));
  writeFile(cache.entryFolder(kSource) + QLatin1Char('/') + kSource.fileName, "weights");
  const ModelCacheEntry recorded = cache.record(kSource, kSource.fileName);

  const std::optional<ModelCacheEntry> found = cache.lookup(kSource);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->filePath, recorded.filePath);
  EXPECT_EQ(found->sizeBytes, 7);
  EXPECT_EQ(QFileInfo(found->filePath).absolutePath(), cache.entryFolder(kSource));

  cache.remove(*found);
  EXPECT_FALSE(QFileInfo::exists(cache.entryFolder(kSource)));
  EXPECT_FALSE(cache.lookup(kSource).has_value());
  EXPECT_THROW(cache.record(kSource, QStringLiteral("../escape.gguf")), std::runtime_error);
}

TEST_F(ModelCacheManagerTest, EntriesThatPointElsewhereStayInvisible) {
  const QString entry = placeEntry(QStringLiteral("/old/cache/models/entry"));
  EXPECT_FALSE(ModelCacheManager(folder()).lookup(kSource).has_value());
  QFile::remove(entry + QLatin1Char('/') + kSource.fileName);
  placeEntry(entry);  // points at its own folder, but the file is gone
  QFile::remove(entry + QLatin1Char('/') + kSource.fileName);
  EXPECT_FALSE(ModelCacheManager(folder()).lookup(kSource).has_value());
}

TEST_F(ModelCacheManagerTest, RepairRewritesMovedEntriesInPlace) {
  const QString entry = placeEntry(QStringLiteral("/old/cache/models/entry"));
  ModelCacheManager::repairCachePaths(folder());

  const Json metadata = readMetadata(entry);
  EXPECT_EQ(metadata["file_path"], (entry + QLatin1Char('/') + kSource.fileName).toStdString());
  std::vector<std::string> keys;
  for (const auto& item : metadata.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"key", "file_name", "file_path", "size_bytes", "etag"}));
  EXPECT_TRUE(ModelCacheManager(folder()).lookup(kSource).has_value());
}

TEST_F(ModelCacheManagerTest, RepairLeavesWhatItCannotTrust) {
  const QString entry = placeEntry(QStringLiteral("/old/place"));
  QFile::remove(entry + QLatin1Char('/') + kSource.fileName);
  const QString before = QString::fromStdString(readMetadata(entry).dump());

  // Another entry recording a name that leaves its folder, one with broken JSON, and a stray file.
  const QString escaping = folder() + QStringLiteral("/escaping");
  QDir().mkpath(escaping);
  writeFile(folder() + QStringLiteral("/secret.gguf"), "not an entry's file");
  Json bad = Json::object();
  bad["file_name"] = "../secret.gguf";
  bad["file_path"] = "/elsewhere/secret.gguf";
  writeMetadata(escaping, bad);
  const QString broken = folder() + QStringLiteral("/broken");
  QDir().mkpath(broken);
  writeFile(broken + QStringLiteral("/metadata.json"), "{not json");
  writeFile(folder() + QStringLiteral("/stray.txt"), "x");

  ModelCacheManager::repairCachePaths(folder());

  EXPECT_EQ(QString::fromStdString(readMetadata(entry).dump()), before);  // file missing: left unchanged
  EXPECT_EQ(readMetadata(escaping)["file_path"], "/elsewhere/secret.gguf");
  ModelCacheManager::repairCachePaths(dir_.path() + QStringLiteral("/no-such-folder"));
}

TEST_F(ModelCacheManagerTest, PartialFilesOfSourcesGoneFromTheCatalogueAreRemovedAndOthersKept) {
  ModelCacheManager cache(folder());
  const AiFileSource gone{"someone/retired-model", "main", "retired.gguf"};
  const AiFileSource goneComplete{"someone/retired-model", "main", "kept.gguf"};
  for (const AiFileSource& source : {kSource, gone, goneComplete}) {
    ASSERT_TRUE(QDir().mkpath(cache.entryFolder(source)));
    writeFile(cache.entryFolder(source) + "/" + source.fileName + ".part", "half");
  }
  const QString completeFile = cache.entryFolder(goneComplete) + "/" + goneComplete.fileName;
  writeFile(completeFile, "weights");
  EXPECT_TRUE(cache.hasPartial(kSource));
  EXPECT_TRUE(cache.hasPartial(gone));

  cache.removeOrphanPartials();
  EXPECT_TRUE(cache.hasPartial(kSource)) << "the next download of a catalogue model resumes it";
  EXPECT_FALSE(cache.hasPartial(gone));
  EXPECT_FALSE(QDir(cache.entryFolder(gone)).exists()) << "its emptied folder goes too";
  EXPECT_FALSE(cache.hasPartial(goneComplete));
  EXPECT_TRUE(QFile::exists(completeFile)) << "a complete file is not a partial one";
}

TEST(ModelCacheManagerNames, PlainFileNames) {
  for (const char* good : {"model.gguf", "tokenizer.json", ".hidden"}) {
    EXPECT_TRUE(ModelCacheManager::isPlainFileName(QString::fromLatin1(good))) << good;
  }
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/abs"}) {
    EXPECT_FALSE(ModelCacheManager::isPlainFileName(QString::fromLatin1(bad))) << bad;
  }
}
