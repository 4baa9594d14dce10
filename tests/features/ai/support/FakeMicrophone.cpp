#include "FakeMicrophone.h"

#include <QDir>

namespace vellora::test {

QByteArray silentWav(int samples) {
  QByteArray bytes;
  const auto put32 = [&bytes](quint32 v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto put16 = [&bytes](quint16 v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  };
  bytes += "RIFF";
  put32(static_cast<quint32>(36 + 2 * samples));
  bytes += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(16000);
  put32(32000);
  put16(2);
  put16(16);
  bytes += "data";
  put32(static_cast<quint32>(2 * samples));
  bytes += QByteArray(2 * samples, '\0');
  return bytes;
}

namespace {

class ManualTimer final : public DictationTimer {
 public:
  explicit ManualTimer(std::shared_ptr<ManualTimers::Timer> timer) : timer_(std::move(timer)) {}
  void start(int ms, bool repeat, std::function<void()> onTimeout) override {
    *timer_ = {ms, repeat, true, std::move(onTimeout)};
  }
  void stop() override { timer_->active = false; }

 private:
  std::shared_ptr<ManualTimers::Timer> timer_;
};

class FakeRecorder final : public AudioRecorder {
 public:
  explicit FakeRecorder(FakeMicrophone& microphone) : microphone_(microphone) {}

  QFuture<bool> hasPermission() override {
    microphone_.calls << "hasPermission";
    return readyFuture(microphone_.permission);
  }
  QFuture<bool> hasMicrophone() override {
    microphone_.calls << "hasMicrophone";
    return readyFuture(microphone_.present);
  }
  QFuture<void> start(const AudioRecorderSettings& settings, const QString& path) override {
    microphone_.calls << "start";
    if (microphone_.failStart) return failedFuture(std::runtime_error("The microphone could not be opened"));
    if (settings.sampleRate != 16000 || settings.numChannels != 1 || settings.encoder != "wav" || settings.autoGain ||
        settings.echoCancel || settings.noiseSuppress) {
      return failedFuture(std::runtime_error("unexpected settings"));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failedFuture(std::runtime_error("cannot write " + path.toStdString()));
    file.write(silentWav(1600));
    microphone_.recordingPath = path;
    return readyFuture();
  }
  QFuture<std::optional<QString>> stop(const QString& path) override {
    microphone_.calls << "stop";
    if (microphone_.failStop) return failedFuture<std::optional<QString>>(std::runtime_error("The recorder broke"));
    if (microphone_.recordingPath.isEmpty() || microphone_.recordingPath != path) {
      return readyFuture(std::optional<QString>());
    }
    microphone_.recordingPath.clear();
    return readyFuture(std::optional<QString>(path));
  }
  QFuture<AudioAmplitude> amplitude() override {
    return readyFuture(AudioAmplitude{microphone_.current, microphone_.current});
  }

 private:
  FakeMicrophone& microphone_;
};

}  // namespace

DictationTimerFactory ManualTimers::factory() {
  return [this]() -> std::unique_ptr<DictationTimer> {
    timers_.push_back(std::make_shared<Timer>());
    return std::make_unique<ManualTimer>(timers_.back());
  };
}

std::vector<std::shared_ptr<ManualTimers::Timer>> ManualTimers::armed(int ms) const {
  std::vector<std::shared_ptr<Timer>> found;
  for (const auto& timer : timers_) {
    if (timer->ms == ms && timer->onTimeout) found.push_back(timer);
  }
  return found;
}

void ManualTimers::fire(int ms) {
  for (const auto& timer : armed(ms)) {
    if (!timer->active) continue;
    if (!timer->repeat) timer->active = false;
    timer->onTimeout();
  }
}

DictationRecorder::RecorderFactory FakeMicrophone::factory() {
  return [this]() -> std::unique_ptr<AudioRecorder> {
    ++recordersMade;
    return std::make_unique<FakeRecorder>(*this);
  };
}

std::shared_ptr<DictationSetup> FakeMicrophone::setup(ManualTimers* timers) {
  auto setup = std::make_shared<DictationSetup>();
  setup->createRecorder = factory();
  setup->options.folder = folder();
  if (timers != nullptr) setup->options.timers = timers->factory();
  return setup;
}

QStringList FakeMicrophone::files() const { return QDir(folder()).entryList(QDir::Files); }

}  // namespace vellora::test
