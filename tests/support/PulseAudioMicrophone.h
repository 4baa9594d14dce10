#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <memory>

#include "TestHelpers.h"

namespace vellora::test {

// A microphone without hardware: a PulseAudio server of the test's own (its runtime directory a temporary one)
// whose only source reads 16 kHz mono samples from a FIFO that the test feeds with a tone. Start it once per test
// suite; the process's XDG_RUNTIME_DIR points at it from then on.
class PulseAudioMicrophone {
 public:
  PulseAudioMicrophone() {
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    QDir().mkpath(qEnvironmentVariable("HOME"));
    server_.start("pulseaudio",
                  {"--daemonize=no", "-n", "--exit-idle-time=-1", "-L", "module-native-protocol-unix", "-L",
                   "module-pipe-source source_name=mic file=" + fifo() + " format=s16le rate=16000 channels=1"});
    server_.waitForStarted(5000);
    waitUntil([this] { return QFile::exists(runtime_.filePath("pulse/native")) && QFile::exists(fifo()); });
  }
  ~PulseAudioMicrophone() {
    stopTone();
    server_.terminate();
    server_.waitForFinished(5000);
  }
  PulseAudioMicrophone(const PulseAudioMicrophone&) = delete;
  PulseAudioMicrophone& operator=(const PulseAudioMicrophone&) = delete;

  [[nodiscard]] bool running() const { return server_.state() == QProcess::Running; }
  [[nodiscard]] QString fifo() const { return runtime_.filePath("mic.fifo"); }

  // Writes 20 ms of a 440 Hz tone at half of full scale into the FIFO on every tick of the event loop; false when
  // the FIFO cannot be opened.
  bool startTone() {
    toneFd_ = ::open(QFile::encodeName(fifo()).constData(), O_WRONLY | O_NONBLOCK);
    if (toneFd_ < 0) return false;
    QObject::connect(&tone_, &QTimer::timeout, [this] {
      char block[640];
      for (int i = 0; i < 320; ++i, ++phase_) {
        const auto sample = qint16(16384 * std::sin(2 * M_PI * 440 * phase_ / 16000.0));
        qToLittleEndian(sample, block + 2 * i);
      }
      (void)::write(toneFd_, block, sizeof block);
    });
    tone_.start(20);
    return true;
  }
  void stopTone() {
    tone_.stop();
    QObject::disconnect(&tone_, nullptr, nullptr, nullptr);
    if (toneFd_ >= 0) ::close(toneFd_);
    toneFd_ = -1;
  }

 private:
  QTemporaryDir runtime_;
  QProcess server_;
  QTimer tone_;
  int toneFd_ = -1;
  long phase_ = 0;
};

}  // namespace vellora::test
