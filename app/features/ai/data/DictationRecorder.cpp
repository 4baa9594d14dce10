#include "features/ai/data/DictationRecorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

#include "core/utils/Futures.h"
#include "features/ai/data/AiService.h"

namespace vellora {

namespace {

QString defaultFolder() {
  // The session's runtime directory is the user's own (0700, emptied at log-out); without one (Qt would fall back
  // to a folder in the shared temporary folder) the cache directory stands in for it.
  const QString runtime = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                              ? QString()
                              : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty()) return runtime + QStringLiteral("/com.orvane.Vellora/dictation");
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/dictation");
}

[[noreturn]] void notPrivate(const QString& folder, const char* why) {
  throw std::runtime_error("The dictation folder " + folder.toStdString() + " " + why);
}

}  // namespace

DictationRecorder::DictationRecorder(RecorderFactory createRecorder, QObject* parent)
    : DictationRecorder(std::move(createRecorder), Options{}, parent) {}

DictationRecorder::DictationRecorder(RecorderFactory createRecorder, Options options, QObject* parent)
    : QObject(parent),
      createRecorder_(std::move(createRecorder)),
      options_(std::move(options)),
      fileName_(
          QStringLiteral("dictation-%1.wav").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))) {}

DictationRecorder::~DictationRecorder() { dispose(); }

double DictationRecorder::levelFor(double decibels) {
  return std::clamp((decibels - kLevelFloorDb) / kLevelRangeDb, 0.0, 1.0);
}

QString DictationRecorder::privateFolder(const QString& folder) {
  const QString path = folder.isEmpty() ? defaultFolder() : folder;
  const QByteArray name = QFile::encodeName(path);
  if (!QDir().mkpath(QFileInfo(path).path())) notPrivate(path, "cannot be created");
  if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) notPrivate(path, "cannot be created");
  struct stat info {};
  if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) notPrivate(path, "is not a folder");
  if (info.st_uid != ::getuid()) notPrivate(path, "belongs to another user");
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(name.constData(), S_IRWXU) != 0) {
    notPrivate(path, "cannot be made private");
  }
  return path;
}

std::unique_ptr<DictationTimer> DictationRecorder::makeTimer() {
  if (options_.timers) return options_.timers();
  return std::make_unique<QtDictationTimer>();
}

QFuture<bool> DictationRecorder::start(std::function<void()> onLimit) {
  try {
    if (!recorder_) recorder_ = createRecorder_();
  } catch (...) {
    return failedFuture<bool>(std::current_exception());
  }
  return recorder_->hasPermission()
      .then(this,
            [this, onLimit = std::move(onLimit)](bool allowed) mutable -> QFuture<bool> {
              if (!allowed) {
                return recorder_->hasMicrophone().then(this, [](bool present) {
                  if (!present) throw NoMicrophoneError();
                  return false;
                });
              }
              path_ = privateFolder(options_.folder) + QLatin1Char('/') + fileName_;
              return recorder_->start(AudioRecorderSettings{}, path_).then(this, [this, onLimit]() {
                if (!limitTimer_) limitTimer_ = makeTimer();
                limitTimer_->start(kLimitMs, false, onLimit);
                recording_ = true;
                return true;
              });
            })
      .unwrap();
}

QFuture<std::optional<QString>> DictationRecorder::stop() {
  if (limitTimer_) limitTimer_->stop();
  stopListening();
  recording_ = false;
  if (!recorder_ || path_.isEmpty()) return readyFuture(std::optional<QString>());
  return recorder_->stop(path_);
}

QFuture<QString> DictationRecorder::transcribe(AiService& service, std::optional<AiModel> model) {
  return stop()
      .then(this,
            [&service, model](const std::optional<QString>& path) -> QFuture<QString> {
              if (path && model) {
                // Removed wherever the transcription ends (the worker thread), even when the owner has gone; the
                // transcript or the error is passed on.
                return service.transcribe(*model, *path).then([path = *path](QFuture<QString> transcript) {
                  QFile::remove(path);
                  return transcript.result();
                });
              }
              if (path) QFile::remove(*path);
              throw std::runtime_error("no recording");
            })
      .unwrap();
}

void DictationRecorder::listenToLevels() {
  if (!recorder_) throw std::logic_error("The levels of a dictation come only after it has started");
  listening_ = true;
  if (!levelTimer_) levelTimer_ = makeTimer();
  levelTimer_->start(kLevelIntervalMs, true, [this] {
    if (!recording_ || !listening_) return;
    recorder_->amplitude().then(this, [this](const AudioAmplitude& reading) {
      if (recording_ && listening_) emit level(levelFor(reading.current));
    });
  });
}

void DictationRecorder::stopListening() {
  listening_ = false;
  if (levelTimer_) levelTimer_->stop();
}

void DictationRecorder::dispose() {
  const bool wasRecording = recording_;
  if (limitTimer_) limitTimer_->stop();
  stopListening();
  recording_ = false;
  if (!recorder_ || path_.isEmpty()) return;
  if (wasRecording) recorder_->stop(path_);
  QFile::remove(path_);
}

}  // namespace vellora
