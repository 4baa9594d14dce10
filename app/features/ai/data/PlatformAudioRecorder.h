#pragma once

#include "features/ai/data/AudioRecorder.h"

namespace vellora {

class PlatformChannel;

// The runner's "audio_recorder" plugin behind the recorder interface.
class PlatformAudioRecorder final : public AudioRecorder {
 public:
  // `channel` outlives the recorder.
  explicit PlatformAudioRecorder(PlatformChannel& channel) : channel_(channel) {}

  QFuture<bool> hasPermission() override;
  QFuture<bool> hasMicrophone() override;
  QFuture<void> start(const AudioRecorderSettings& settings, const QString& path) override;
  QFuture<std::optional<QString>> stop(const QString& path) override;
  [[nodiscard]] QFuture<AudioAmplitude> amplitude() override;

 private:
  PlatformChannel& channel_;
};

}  // namespace vellora
