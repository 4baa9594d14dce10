/*
 * Records a generated tone through the recorder plugin's named calls, then checks both the levels
 * it reports and the bytes of the WAV file it leaves. The test microphone is shared by the whole
 * suite, while the tone is started by the test that needs it and stopped after each one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "PulseAudioMicrophone.h"
#include "TestHelpers.h"
#include "plugins/AudioRecorderPlugin.h"

using namespace vellora;
using namespace vellora::runner;

namespace {

// The recorder over a PulseAudio microphone of the test's own, fed with a tone.
class AudioRecorderPluginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { microphone = new test::PulseAudioMicrophone; }
  static void TearDownTestSuite() { delete microphone; }
  void startTone() { ASSERT_TRUE(microphone->startTone()); }
  // Runs even after a failed assertion has ended the test early, so a tone never carries over into
  // the next one.
  void TearDown() override { microphone->stopTone(); }

  static inline test::PulseAudioMicrophone* microphone = nullptr;
};

TEST_F(AudioRecorderPluginTest, RecordsTheMicrophoneAs16kMonoWavWithLevels) {
  ASSERT_TRUE(microphone->running()) << "pulseaudio is not installed";
  ASSERT_TRUE(test::waitUntil(&AudioRecorderPlugin::microphoneAvailable)) << "the test microphone did not appear";
  AudioRecorderPlugin recorder;
  EXPECT_TRUE(test::await(recorder.handle("hasPermission", {})).toBool());
  EXPECT_TRUE(test::await(recorder.handle("hasMicrophone", {})).toBool());
  // A failed ASSERT inside startTone() returns only from that helper; this wrapper ends the test
  // as well.
  ASSERT_NO_FATAL_FAILURE(startTone());

  QTemporaryDir dir;
  const QString path = dir.filePath("dictation.wav");
  test::await(recorder.handle("start", {{"path", path}}));
  EXPECT_TRUE(test::await(recorder.handle("isRecording", {})).toBool());
  // Capture takes a moment to deliver sound, so recording goes on until the peak level passes -20
  // dB.
  ASSERT_TRUE(test::waitUntil([&] {
    return test::await(recorder.handle("getAmplitude", {})).toMap().value("max").toDouble() > -20.0;
  })) << "no tone reached the recorder";
  EXPECT_EQ(test::await(recorder.handle("stop", {})).toString(), path);
  EXPECT_FALSE(test::await(recorder.handle("isRecording", {})).toBool());

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray wav = file.readAll();
  ASSERT_GT(wav.size(), 44);
  EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 16000u);
  EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1);
  // The data size at offset 40 leaves out the 44 header bytes: a file of 32044 bytes must say
  // 32000.
  EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(wav.size() - 44));
  // The tone is at half of full scale: about -6 dBFS.
  const double max = test::await(recorder.handle("getAmplitude", {})).toMap().value("max").toDouble();
  // Half of full scale is 20 * log10(0.5), about -6.02, so peaks from -7.5 to -4.5 pass. The level
  // is read after the stop and must still be available then.
  EXPECT_NEAR(max, -6.0, 1.5);
}

}  // namespace
