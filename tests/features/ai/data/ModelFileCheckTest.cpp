#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

#include "ModelHubTestServer.h"
#include "TinyModelWriter.h"
#include "features/ai/data/ModelDownloadError.h"
#include "features/ai/data/ModelFileCheck.h"

using namespace vellora;

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// `bytes` with `value` written over it at byte `at`.
template <typename T>
QByteArray patched(QByteArray bytes, qsizetype at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
  return bytes;
}

// What the transfer reports for a file served in full, with its length announced.
ModelFileTransfer::Result fetched(const QByteArray& bytes) {
  ModelFileTransfer::Result result;
  result.size = bytes.size();
  result.announced = bytes.size();
  result.magic = bytes.left(4);
  return result;
}

class ModelFileCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeTinyModel(folder.filePath("tiny.gguf"));
    tiny = readAll(folder.filePath("tiny.gguf"));
    ASSERT_GT(tiny.size(), 1024);
  }

  QTemporaryDir folder;
  QByteArray tiny;  // a real model's file, as the loader reads it
};

TEST_F(ModelFileCheckTest, AGgufThatHoldsNoLoadableModelOrWhoseTensorsDoNotFitIsRefused) {
  using Parts = test::ModelHubTestServer::GgufParts;
  const QByteArray stub = test::ModelHubTestServer::ggufBytes(4096);
  // The stub's one tensor entry: its first dimension, then its type, then its offset.
  const qsizetype dimension = stub.indexOf("weights") + 7 + 4;
  const qsizetype type = dimension + 8;
  const qsizetype offset = type + 4;
  const qsizetype dataOffset = (offset + 8 + 31) / 32 * 32;
  struct Case {
    const char* name;
    QByteArray bytes;
    bool sound;
  };
  const Case cases[] = {
      {"the tiny model", tiny, true},
      {"a one-tensor stub that fills its file", stub, true},
      {"the tiny model cut short of its last tensor", tiny.left(tiny.size() - 1), false},
      {"the tiny model cut to its first half", tiny.left(tiny.size() / 2), false},
      {"the tiny model cut inside its header", tiny.left(200), false},
      {"a header claiming a million tensors", patched(tiny, 8, std::uint64_t{1'000'000}), false},
      {"a header claiming 2^63 keys", patched(tiny, 16, std::uint64_t{1} << 63), false},
      {"a stub whose tensor is one byte longer than the file",
       patched(stub, dimension, std::uint64_t(4096 - dataOffset + 1)), false},
      {"a stub whose tensor starts past the end", patched(stub, offset, std::uint64_t{1} << 40), false},
      {"a stub whose tensor has an unknown type", patched(stub, type, std::uint32_t{1000}), false},
      {"an unknown version", patched(stub, 4, std::uint32_t{9}), false},
      {"the magic and nothing else", QByteArray("GGUF"), false},
      {"a sound header with no tensors, and random bytes after it",
       test::ModelHubTestServer::ggufBytes(500'000, 'a', Parts{.tensor = false}), false},
      {"a sound header with neither keys nor tensors",
       test::ModelHubTestServer::ggufBytes(4096, 'a', Parts{.architecture = false, .tensor = false}), false},
      {"a tensor but no architecture", test::ModelHubTestServer::ggufBytes(4096, 'a', Parts{.architecture = false}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.filePath("model.gguf");
    const QByteArray& bytes = c.bytes;
    writeAll(path, bytes);
    const std::optional<std::string> problem = ggufLayoutProblem(path);
    EXPECT_EQ(!problem.has_value(), c.sound) << problem.value_or("sound");
    const AiFileSource source{"owner/model", "main", "model.gguf"};
    if (c.sound) {
      EXPECT_NO_THROW(verifyFetchedFile(fetched(bytes), source, path, std::nullopt));
    } else {
      try {
        verifyFetchedFile(fetched(bytes), source, path, std::nullopt);
        ADD_FAILURE() << "accepted";
      } catch (const ModelDownloadError& error) {
        EXPECT_EQ(error.failure(), ModelDownloadFailure::verification);
      }
    }
  }
}

TEST_F(ModelFileCheckTest, AFileOfAnotherSizeThanTheCatalogueSaysIsRefused) {
  const QString path = folder.filePath("model.gguf");
  writeAll(path, tiny);
  const AiFileSource source{"owner/model", "main", "model.gguf"};
  EXPECT_NO_THROW(verifyFetchedFile(fetched(tiny), source, path, tiny.size()));
  for (const std::int64_t catalogueSize : {tiny.size() + 1, tiny.size() - 1, qsizetype{1'107'409'472}}) {
    SCOPED_TRACE(catalogueSize);
    try {
      verifyFetchedFile(fetched(tiny), source, path, catalogueSize);
      ADD_FAILURE() << "accepted";
    } catch (const ModelDownloadError& error) {
      EXPECT_EQ(error.failure(), ModelDownloadFailure::verification);
      EXPECT_NE(std::string(error.what()).find("catalogue"), std::string::npos) << error.what();
    }
  }
}

TEST(CatalogueFileSize, IsKnownForASingleFileModelOnly) {
  EXPECT_EQ(catalogueFileSize(aiModelInfo(AiModel::qwen17b).modelUri), 1'107'409'472);
  EXPECT_EQ(catalogueFileSize(aiModelInfo(AiModel::qwenAsr06b).modelUri), std::nullopt)
      << "the catalogue's size is that of the model and its projector together";
  EXPECT_EQ(catalogueFileSize({"owner/model", "main", "model.gguf"}), std::nullopt);
}

}  // namespace
