#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/utils/Futures.h"
#include "features/ai/data/AudioRecorder.h"
#include "features/ai/data/DictationRecorder.h"
#include "features/ai/notifiers/DictationSetup.h"

namespace vellora::test {

// A 16 kHz mono WAV of `samples` silent samples.
QByteArray silentWav(int samples);

// Timers that fire only when the test says so; each remembers how it was armed.
class ManualTimers {
 public:
  struct Timer {
    int ms = 0;
    bool repeat = false;
    bool active = false;
    std::function<void()> onTimeout;
  };

  [[nodiscard]] DictationTimerFactory factory();
  // The timers armed for `ms`, in creation order.
  [[nodiscard]] std::vector<std::shared_ptr<Timer>> armed(int ms) const;
  // Fires every active timer of `ms` once; a one-shot one is then spent.
  void fire(int ms);

 private:
  std::vector<std::shared_ptr<Timer>> timers_;
};

// A microphone the test controls. Every recorder made by `factory` shares it, as the runner's one plugin is
// shared: a start writes a short silent WAV at the path and replaces a running recording, a stop of a path other
// than the running one is none.
class FakeMicrophone {
 public:
  bool permission = true;
  bool present = true;  // an input device exists (allowed or not)
  bool failStart = false;
  bool failStop = false;
  double current = -160.0;
  QStringList calls;
  QString recordingPath;  // empty: not recording
  int recordersMade = 0;

  [[nodiscard]] DictationRecorder::RecorderFactory factory();
  // The whole set-up for dictating components: this microphone, the test's timers and a private folder of its own.
  [[nodiscard]] std::shared_ptr<DictationSetup> setup(ManualTimers* timers = nullptr);
  [[nodiscard]] QString folder() const { return folder_.filePath("dictation"); }
  // The recordings on disk now.
  [[nodiscard]] QStringList files() const;

 private:
  QTemporaryDir folder_;
};

}  // namespace vellora::test
