#pragma once

#include <QFuture>
#include <QString>
#include <optional>
#include <stdexcept>

namespace vellora {

// What a dictation asks of the microphone on every start: uncompressed 16 kHz mono, the voice as it is (no gain
// control, echo cancellation or noise suppression), from the system's default input device.
struct AudioRecorderSettings {
  QString encoder = QStringLiteral("wav");
  int sampleRate = 16000;
  int numChannels = 1;
  int bitRate = 128000;
  bool autoGain = false;
  bool echoCancel = false;
  bool noiseSuppress = false;
};

// One reading of the input level, in dBFS (0 at full scale, negative below it): the latest block's peak and the
// whole recording's.
struct AudioAmplitude {
  double current = -160.0;
  double max = -160.0;
};

// A start found no input device at all: there is nothing the user could allow.
class NoMicrophoneError : public std::runtime_error {
 public:
  NoMicrophoneError() : std::runtime_error("No microphone was found") {}
};

// The platform's microphone recorder. Replies arrive on the UI thread; a platform failure fails the future.
class AudioRecorder {
 public:
  virtual ~AudioRecorder() = default;

  // Whether the microphone may be used: false also when there is no input device at all.
  virtual QFuture<bool> hasPermission() = 0;
  // Whether the computer has any input device, allowed or not: tells "no access" from "nothing to allow".
  virtual QFuture<bool> hasMicrophone() = 0;
  // Starts recording a WAV file to `path`, replacing a recording in progress.
  virtual QFuture<void> start(const AudioRecorderSettings& settings, const QString& path) = 0;
  // Stops the recording to `path`: the file's path, or none when that recording is not running (never started,
  // already stopped, or replaced by a later start, which then goes on).
  virtual QFuture<std::optional<QString>> stop(const QString& path) = 0;
  [[nodiscard]] virtual QFuture<AudioAmplitude> amplitude() = 0;
};

}  // namespace vellora
