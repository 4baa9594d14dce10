#pragma once

#include <QAudioFormat>
#include <QObject>
#include <memory>

#include "plugins/PlatformPlugin.h"
#include "plugins/WavFileWriter.h"

class QAudioSource;
class QIODevice;

namespace vellora::runner {

// Records the default microphone as 16 kHz mono 16-bit WAV.
//   "hasPermission"          -> bool: false when no input device can be opened
//   "hasMicrophone"          -> bool: whether there is any input device at all
//   "start" {path, settings} -> null: starts writing to `path` (replacing a recording in progress); the optional
//                               settings "encoder" ("wav"), "sampleRate" (16000), "numChannels" (1), "autoGain",
//                               "echoCancel", "noiseSuppress" (false) must be what it records, else it fails
//   "stop" {path?}           -> the path written, or null when nothing was recording (or, given `path`, when the
//                               running recording is not that one: it then goes on)
//   "isRecording"            -> bool
//   "getAmplitude"           -> {"current", "max"}: peak of the latest block and of the whole recording, dBFS
class AudioRecorderPlugin final : public QObject, public PlatformPlugin {
  Q_OBJECT

 public:
  AudioRecorderPlugin();
  ~AudioRecorderPlugin() override;

  QFuture<QVariant> handle(const QString& method, const QVariantMap& arguments) override;

  // 16000 Hz, one channel, signed 16-bit samples.
  [[nodiscard]] static QAudioFormat recordingFormat();
  // Whether the default input device exists and records in that format.
  [[nodiscard]] static bool microphoneAvailable();

 private:
  static void checkSettings(const QVariantMap& arguments);
  void start(const QString& path);
  QVariant stop();
  void drain();

  std::unique_ptr<QAudioSource> source_;
  QIODevice* input_ = nullptr;
  WavFileWriter writer_;
  QString path_;
  double current_ = -160.0;
  double max_ = -160.0;
};

}  // namespace vellora::runner
