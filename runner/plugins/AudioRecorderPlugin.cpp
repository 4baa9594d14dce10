#include "plugins/AudioRecorderPlugin.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

#include "core/utils/Futures.h"
#include "plugins/PluginReply.h"

namespace vellora::runner {

AudioRecorderPlugin::AudioRecorderPlugin() = default;

AudioRecorderPlugin::~AudioRecorderPlugin() { stop(); }

QAudioFormat AudioRecorderPlugin::recordingFormat() {
  QAudioFormat format;
  format.setSampleRate(16000);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  return format;
}

bool AudioRecorderPlugin::microphoneAvailable() {
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  return !device.isNull() && device.isFormatSupported(recordingFormat());
}

QFuture<QVariant> AudioRecorderPlugin::handle(const QString& method, const QVariantMap& arguments) {
  return immediateFuture([&]() -> QVariant {
    if (method == "hasPermission") return microphoneAvailable();
    if (method == "hasMicrophone") return !QMediaDevices::audioInputs().isEmpty();
    if (method == "start") {
      checkSettings(arguments);
      start(requiredString(arguments, "path"));
      return {};
    }
    if (method == "stop") {
      // A stop for another recording (one that a later start replaced) leaves the running one alone.
      if (arguments.contains("path") && arguments.value("path").toString() != path_) return {};
      return stop();
    }
    if (method == "isRecording") return source_ != nullptr;
    if (method == "getAmplitude") return QVariantMap{{"current", current_}, {"max", max_}};
    unknownMethod("audio_recorder", method);
  });
}

void AudioRecorderPlugin::checkSettings(const QVariantMap& arguments) {
  const QAudioFormat format = recordingFormat();
  const auto refuse = [](const QString& setting) {
    throw PlatformChannelError(QStringLiteral("The recorder cannot record with %1").arg(setting).toStdString());
  };
  if (arguments.contains("encoder") && arguments.value("encoder").toString() != "wav") refuse("that encoder");
  if (arguments.contains("sampleRate") && arguments.value("sampleRate").toInt() != format.sampleRate()) {
    refuse("that sample rate");
  }
  if (arguments.contains("numChannels") && arguments.value("numChannels").toInt() != format.channelCount()) {
    refuse("that channel count");
  }
  // The source delivers the microphone as it is: no gain control, echo cancellation or noise suppression.
  for (const char* filter : {"autoGain", "echoCancel", "noiseSuppress"}) {
    if (arguments.value(filter).toBool()) refuse(filter);
  }
}

void AudioRecorderPlugin::start(const QString& path) {
  stop();
  if (!microphoneAvailable()) throw PlatformChannelError("No microphone is available");
  writer_.open(path, recordingFormat().sampleRate(), recordingFormat().channelCount());
  source_ = std::make_unique<QAudioSource>(QMediaDevices::defaultAudioInput(), recordingFormat());
  input_ = source_->start();
  if (input_ == nullptr) {
    source_.reset();
    writer_.finish();
    throw PlatformChannelError("The microphone could not be opened");
  }
  path_ = path;
  current_ = max_ = -160.0;
  connect(input_, &QIODevice::readyRead, this, &AudioRecorderPlugin::drain);
}

void AudioRecorderPlugin::drain() {
  if (input_ == nullptr) return;
  const QByteArray block = input_->readAll();
  if (block.isEmpty()) return;
  writer_.append(block);
  current_ = WavFileWriter::peakDecibels(block);
  max_ = std::max(max_, current_);
}

QVariant AudioRecorderPlugin::stop() {
  if (!source_) return {};
  drain();
  source_->stop();
  source_.reset();
  input_ = nullptr;
  writer_.finish();
  return std::exchange(path_, QString());
}

}  // namespace vellora::runner
