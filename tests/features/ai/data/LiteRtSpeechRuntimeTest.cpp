#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "features/ai/data/LiteRtSpeechRuntime.h"

using namespace vellora;

namespace {

class LiteRtSpeechRuntimeTest : public ::testing::Test {
 protected:
  // Settings whose model file tells the fake runtime how to behave.
  LiteRtSpeechSettings settingsFor(const QByteArray& behaviour) {
    const QString path = dir_.filePath(QStringLiteral("model-%1.tflite").arg(++files_));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(behaviour + "\n");
    LiteRtSpeechSettings settings;
    settings.modelPath = path;
    settings.tokenizerPath = dir_.filePath(QStringLiteral("tokenizer.json"));
    settings.preset = QStringLiteral("whisperTiny");
    return settings;
  }

  QString transcribe(const QByteArray& behaviour, std::size_t samples, bool* samplesRead = nullptr) {
    try {
      return runtime_.transcribe(
          settingsFor(behaviour),
          [samples, samplesRead] {
            if (samplesRead != nullptr) *samplesRead = true;
            return std::vector<float>(samples, 0.25F);
          },
          [] { return false; });
    } catch (const std::runtime_error& error) {
      return QStringLiteral("error: ") + QString::fromUtf8(error.what());
    }
  }

  QTemporaryDir dir_;
  int files_ = 0;
  LiteRtSpeechRuntime runtime_{QStringLiteral(VELLORA_FAKE_LITERT_FOLDER)};
};

}  // namespace

TEST_F(LiteRtSpeechRuntimeTest, FeedsTenthOfASecondChunksThenFinishes) {
  const std::pair<std::size_t, const char*> cases[] = {
      {4000, "1600,1600,800"}, {3200, "1600,1600"}, {1, "1"}, {1600, "1600"}};
  for (const auto& [samples, chunks] : cases) {
    EXPECT_EQ(transcribe("ok chunks <chunks>", samples), QStringLiteral("chunks ") + QString::fromLatin1(chunks));
  }
}

TEST_F(LiteRtSpeechRuntimeTest, TheCompletionDecidesTheResult) {
  const std::pair<const char*, const char*> cases[] = {
      {"ok    trimmed text   ", "trimmed text"},
      {"ok      ", "error: empty transcript"},
      {"ok <chunks>", "error: empty transcript"},  // no audio, no text
      {"error decoder crashed", "error: decoder crashed"},
      {"refuse model file is corrupt", "error: model file is corrupt"},
      {"unsupported needs AVX2", "error: needs AVX2"},
  };
  for (const auto& [behaviour, expected] : cases) {
    EXPECT_EQ(transcribe(behaviour, behaviour == std::string("ok <chunks>") ? 0 : 10), QString::fromUtf8(expected))
        << behaviour;
  }
}

TEST_F(LiteRtSpeechRuntimeTest, AnUnsupportedRuntimeIsAskedBeforeTheAudioIsRead) {
  bool samplesRead = false;
  EXPECT_EQ(transcribe("unsupported no NPU", 10, &samplesRead), QStringLiteral("error: no NPU"));
  EXPECT_FALSE(samplesRead);
  const LiteRtSpeechRuntime::Capabilities capabilities = runtime_.capabilities(settingsFor("unsupported no NPU"));
  EXPECT_FALSE(capabilities.supported);
  EXPECT_EQ(capabilities.reason, QStringLiteral("no NPU"));
  EXPECT_TRUE(runtime_.capabilities(settingsFor("ok x")).supported);
}

TEST_F(LiteRtSpeechRuntimeTest, WithoutTheLibraryNothingIsSupported) {
  const QString empty = dir_.filePath(QStringLiteral("empty"));
  QDir().mkpath(empty);
  for (const QString& folder : {empty, QStringLiteral("relative/folder"), QString()}) {
    LiteRtSpeechRuntime missing(folder);
    const LiteRtSpeechRuntime::Capabilities capabilities = missing.capabilities(settingsFor("ok x"));
    EXPECT_FALSE(capabilities.supported);
    EXPECT_TRUE(capabilities.reason.startsWith(QStringLiteral("The LiteRT-LM speech runtime is not")))
        << capabilities.reason.toStdString();
    EXPECT_THROW(missing.transcribe(
                     settingsFor("ok x"), [] { return std::vector<float>(1); }, [] { return false; }),
                 std::runtime_error);
  }
}
