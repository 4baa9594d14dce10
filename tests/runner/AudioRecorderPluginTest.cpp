#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <cmath>

#include "TestHelpers.h"
#include "plugins/AudioRecorderPlugin.h"

using namespace vellora;
using namespace vellora::runner;

namespace {

// A microphone without hardware: a PulseAudio server of the test's own whose only source reads 16 kHz mono
// samples from a FIFO that the test feeds with a tone.
class AudioRecorderPluginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runtime = new QTemporaryDir;
    qputenv("XDG_RUNTIME_DIR", runtime->path().toUtf8());
    QDir().mkpath(qEnvironmentVariable("HOME"));
    server = new QProcess;
    server->start("pulseaudio",
                  {"--daemonize=no", "-n", "--exit-idle-time=-1", "-L", "module-native-protocol-unix", "-L",
                   "module-pipe-source source_name=mic file=" + fifo() + " format=s16le rate=16000 channels=1"});
    server->waitForStarted(5000);
    test::waitUntil([] { return QFile::exists(runtime->filePath("pulse/native")) && QFile::exists(fifo()); });
  }
  static void TearDownTestSuite() {
    server->terminate();
    server->waitForFinished(5000);
    delete server;
    delete runtime;
  }
  static QString fifo() { return runtime->filePath("mic.fifo"); }

  // Writes 20 ms of a 440 Hz tone at half of full scale into the FIFO on every tick of the event loop.
  void startTone() {
    toneFd = ::open(QFile::encodeName(fifo()).constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(toneFd, 0);
    QObject::connect(&tone, &QTimer::timeout, [this] {
      char block[640];
      for (int i = 0; i < 320; ++i, ++phase) {
        const auto sample = qint16(16384 * std::sin(2 * M_PI * 440 * phase / 16000.0));
        qToLittleEndian(sample, block + 2 * i);
      }
      (void)::write(toneFd, block, sizeof block);
    });
    tone.start(20);
  }
  void TearDown() override {
    tone.stop();
    if (toneFd >= 0) ::close(toneFd);
  }

  static inline QTemporaryDir* runtime = nullptr;
  static inline QProcess* server = nullptr;
  QTimer tone;
  int toneFd = -1;
  long phase = 0;
};

TEST_F(AudioRecorderPluginTest, RecordsTheMicrophoneAs16kMonoWavWithLevels) {
  ASSERT_EQ(server->state(), QProcess::Running) << "pulseaudio is not installed";
  ASSERT_TRUE(test::waitUntil(&AudioRecorderPlugin::microphoneAvailable)) << "the test microphone did not appear";
  AudioRecorderPlugin recorder;
  EXPECT_TRUE(test::await(recorder.handle("hasPermission", {})).toBool());
  ASSERT_NO_FATAL_FAILURE(startTone());

  QTemporaryDir dir;
  const QString path = dir.filePath("dictation.wav");
  test::await(recorder.handle("start", {{"path", path}}));
  EXPECT_TRUE(test::await(recorder.handle("isRecording", {})).toBool());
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
  EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(wav.size() - 44));
  // The tone is at half of full scale: about -6 dBFS.
  const double max = test::await(recorder.handle("getAmplitude", {})).toMap().value("max").toDouble();
  EXPECT_NEAR(max, -6.0, 1.5);
}

}  // namespace
