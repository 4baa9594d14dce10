/*
 * Records sound through the platform's recorder plugin and checks the file, its transcription and
 * the case with no input device. One PulseAudio microphone serves the whole suite, while each test
 * has its own plugin registry, folder and recorder and starts the tone again. The last test
 * unloads the source that the microphone depends on, and SetUp() waits for a microphone first, so
 * the tests that record come before it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "AiTestModels.h"
#include "PluginRegistry.h"
#include "PulseAudioMicrophone.h"
#include "TestHelpers.h"
#include "core/storage/LocaleStorageImpl.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/AudioRecorder.h"
#include "features/ai/data/DictationRecorder.h"
#include "features/ai/data/PlatformAudioRecorder.h"
#include "features/ai/data/WavSamples.h"
#include "plugins/AudioRecorderPlugin.h"

using namespace vellora;

namespace {

// A dictation end to end from a real audio source: the runner's recorder plugin on its channel records a
// PulseAudio microphone of the test's own, fed with a 440 Hz tone at half of full scale, into a real WAV file.
class DictationMicrophoneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { microphone = new test::PulseAudioMicrophone; }
  static void TearDownTestSuite() { delete microphone; }
  void SetUp() override {
    // A failed ASSERT in SetUp() keeps the test body from running, so a machine without PulseAudio
    // reports the reason here and not as a puzzling failure later.
    ASSERT_TRUE(microphone->running()) << "pulseaudio is not installed";
    ASSERT_TRUE(test::waitUntil(&runner::AudioRecorderPlugin::microphoneAvailable)) << "no test microphone";
    channel.registerPlugin("audio_recorder", std::make_unique<runner::AudioRecorderPlugin>());
    ASSERT_TRUE(microphone->startTone());
  }
  void TearDown() override { microphone->stopTone(); }

  static inline test::PulseAudioMicrophone* microphone = nullptr;
  runner::PluginRegistry channel;
  QTemporaryDir folder;
  // The factory captures this and uses channel, which is declared first and so outlives the
  // recorder. No timer is fired by hand in this suite; the levels have to arrive by themselves.
  DictationRecorder recorder{[this] { return std::make_unique<PlatformAudioRecorder>(channel); },
                             DictationRecorder::Options{folder.filePath("dictation"), nullptr}};
};

}  // namespace

TEST_F(DictationMicrophoneTest, RecordsA16kMonoWavThatTheSpeechPathReads) {
  std::vector<double> levels;
  QObject::connect(&recorder, &DictationRecorder::level, [&](double level) { levels.push_back(level); });
  int limits = 0;
  ASSERT_TRUE(test::await(recorder.start([&] { ++limits; })));
  recorder.listenToLevels();
  // Half of full scale is 20 * log10(0.5), about -6 dB, and levelFor() gives 1.0 from -10 dB
  // upwards.
  ASSERT_TRUE(test::waitUntil([&] { return !levels.empty() && levels.back() == 1.0; }))
      << "the tone (about -6 dBFS) reads as the top level";
  // The condition never holds, so this is a plain delay that lets the recording grow.
  test::waitUntil([] { return false; }, 300);
  const std::optional<QString> path = test::await(recorder.stop());
  ASSERT_TRUE(path.has_value());

  QFile file(*path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Neither the group nor other users may read what was dictated.
  EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  const QByteArray wav = file.readAll();
  ASSERT_GT(wav.size(), 44);
  // In the 44-byte WAV header the channel count is at offset 22, the sample rate at 24 and the
  // bits per sample at 34, all little-endian.
  EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 16000u);
  EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16);
  const std::vector<float> samples = readWavSamples(wav);
  // One 16-bit mono sample takes two bytes, so the bytes after the header give twice the number of
  // samples.
  EXPECT_EQ(samples.size(), static_cast<std::size_t>((wav.size() - 44) / 2));
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  EXPECT_NEAR(peak, 0.5, 0.05) << "the tone comes back at half of full scale";
  EXPECT_EQ(limits, 0);
}

TEST_F(DictationMicrophoneTest, ARecordingIsTranscribedThenRemoved) {
  QTemporaryDir prefs;
  test::AiTestModels models;
  models.installFile(aiModelInfo(AiModel::whisperTiny).modelUri, "ok heard <chunks>\n");
  models.installFile(*aiModelInfo(AiModel::whisperTiny).tokenizerUri, "{}");
  AiService service(std::make_shared<LocaleStorageImpl>(std::make_shared<PreferenceStore>(prefs.filePath("p.json"))),
                    models.options());
  ASSERT_TRUE(test::await(recorder.start([] {})));
  test::waitUntil([] { return false; }, 500);
  // Taken before the transcription, which removes the file.
  const QString path = recorder.path();
  const QString transcript = test::await(recorder.transcribe(service, AiModel::whisperTiny));
  // Two chunks of 1600 samples are 0.2 seconds at 16 kHz. Only the start is compared, because the
  // exact length of the recording varies.
  EXPECT_TRUE(transcript.startsWith("heard 1600,1600")) << transcript.toStdString();
  EXPECT_TRUE(test::waitUntil([&] { return !QFile::exists(path); }));
}

// With the only input device gone, the dictation is refused at once and nothing is recorded.
TEST_F(DictationMicrophoneTest, NoInputDeviceMeansNoDictationAndSaysNoMicrophone) {
  // TearDown() stops the tone again, so stopTone() has to accept a second call.
  microphone->stopTone();
  ASSERT_EQ(QProcess::execute("pactl", {"unload-module", "module-pipe-source"}), 0) << "pactl is not installed";
  // The device can take a moment to disappear, and a start before that could still find it.
  ASSERT_TRUE(test::waitUntil([] { return !runner::AudioRecorderPlugin::microphoneAvailable(); }));
  EXPECT_THROW(test::await(recorder.start([] {})), NoMicrophoneError) << "nothing to allow: no microphone";
  EXPECT_TRUE(QDir(folder.filePath("dictation")).entryList(QDir::Files).isEmpty());
}
