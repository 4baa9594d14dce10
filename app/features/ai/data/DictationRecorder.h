#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "features/ai/data/AiModel.h"
#include "features/ai/data/AudioRecorder.h"
#include "features/ai/data/DictationTimer.h"

namespace vellora {

class AiService;

// One microphone recording at a time, into a WAV file that the speech models read, with live input levels and a
// 30-second limit. Each dictating component owns its own.
//
// The file lies in a folder private to the user (0700, under the runtime or else the cache directory), under a
// name of this recorder's own, so that two owners never write or delete each other's recording; the platform
// recorder creates it 0600 and refuses to follow a link planted there. It does not outlive its dictation:
// `transcribe` removes it once the speech model has read it (or failed to), and `dispose` removes an abandoned one.
//
//   DictationRecorder recorder(createRecorder);
//   recorder.start([&] { finish(); }).then(this, [](bool started) { ... });   // false: no microphone access
//   recorder.transcribe(service, speechModel).then(this, [](const QString& text) { ... });
class DictationRecorder : public QObject {
  Q_OBJECT

 public:
  static constexpr int kLimitMs = 30000;
  static constexpr int kLevelIntervalMs = 60;
  // Input at or below the floor is level 0; the range above it reaches level 1 at -10 dBFS.
  static constexpr double kLevelFloorDb = -55.0;
  static constexpr double kLevelRangeDb = 45.0;

  using RecorderFactory = std::function<std::unique_ptr<AudioRecorder>()>;

  struct Options {
    QString folder;                          // empty: the private folder below
    DictationTimerFactory timers = nullptr;  // empty: the event loop's timers
  };

  // No platform call is made until `start`, which creates the platform recorder once.
  explicit DictationRecorder(RecorderFactory createRecorder, QObject* parent = nullptr);
  DictationRecorder(RecorderFactory createRecorder, Options options, QObject* parent = nullptr);
  // Abandons a recording in progress (see dispose).
  ~DictationRecorder() override;

  // The level 0..1 of a reading in dBFS: (dBFS + 55) / 45, clamped.
  [[nodiscard]] static double levelFor(double decibels);
  // The folder that recordings go into, created 0700 (or narrowed to it) when needed. Throws when it cannot be
  // made private to this user: it is not a directory of the user's own, or it cannot be created.
  [[nodiscard]] static QString privateFolder(const QString& folder = {});

  // Starts recording with the fixed settings; false, with nothing recorded and no timer armed, when the
  // microphone may not be used (also when there is none). `onLimit` runs once, 30 s after the start, unless the
  // recording was stopped first. A platform or folder failure fails the future.
  QFuture<bool> start(std::function<void()> onLimit);
  // Stops the recording: the file's path, or none when nothing was recorded (no start before, or the
  // recording was replaced or lost). No platform call when no recorder was ever created.
  QFuture<std::optional<QString>> stop();
  // Stops the recording and transcribes it with `model`; the trimmed transcript. Fails with "no recording" when
  // there is no file or no model, else with the service's error. The file is removed afterwards either way.
  QFuture<QString> transcribe(AiService& service, std::optional<AiModel> model);
  // Starts sampling the input level every 60 ms while recording: `level` is emitted for each reading. Only after
  // a start has created the recorder; before that it throws std::logic_error.
  void listenToLevels();
  void stopListening();
  // Cancels the limit, stops a recording in progress and removes its file. The owner calls it when it goes.
  void dispose();

  [[nodiscard]] bool recording() const { return recording_; }
  // Where this recorder's recordings go (once a start has looked the folder up).
  [[nodiscard]] const QString& path() const { return path_; }

 signals:
  void level(double level);

 private:
  std::unique_ptr<DictationTimer> makeTimer();

  RecorderFactory createRecorder_;
  Options options_;
  const QString fileName_;
  std::unique_ptr<AudioRecorder> recorder_;
  std::unique_ptr<DictationTimer> limitTimer_;
  std::unique_ptr<DictationTimer> levelTimer_;
  QString path_;
  bool recording_ = false;
  bool listening_ = false;
};

}  // namespace vellora
