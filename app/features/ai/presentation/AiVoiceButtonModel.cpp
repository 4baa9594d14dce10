/*
 * Takes a voice button from a tap through recording, transcribing and parsing to a task proposal,
 * with Idle, Recording and Working as its stages. Each asynchronous step remembers the run number
 * it began under, and abandoning raises that number, so late answers are dropped. While recording,
 * the incoming levels also drive the elapsed time. Failures return the stage to Idle before they
 * are announced.
 */
#include "features/ai/presentation/AiVoiceButtonModel.h"

#include "core/di/ProviderScope.h"
#include "features/ai/AiLogging.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/AudioRecorder.h"
#include "features/ai/data/DictationRecorder.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/notifiers/DictationSetup.h"
#include "features/todo/data/TaskDraft.h"

namespace vellora {

// The list starts at full length, so addLevel can drop one value and append one without changing
// its size.
AiVoiceButtonModel::AiVoiceButtonModel(QObject* parent) : ScopedModel(parent), levels_(kLevelCount, 0.0) {}

AiVoiceButtonModel::~AiVoiceButtonModel() = default;

void AiVoiceButtonModel::bind(ProviderScope& scope) {
  models_ = scope.readShared(aiModelsNotifier);
  statuses_.bind(scope);
  recorder_ = scope.read(dictationSetupProvider).makeRecorder();
  // Connected once for the recorder's whole life; levels outside the Recording stage are ignored
  // in addLevel.
  connect(recorder_.get(), &DictationRecorder::level, this, &AiVoiceButtonModel::addLevel);
  connect(models_.get(), &StateNotifier::stateChanged, this, &AiVoiceButtonModel::modelsReadyChanged);
  if (modelsReady()) emit modelsReadyChanged();
}

bool AiVoiceButtonModel::modelsReady() const {
  return models_ && models_->state().ready(AiModelKind::task) && models_->state().ready(AiModelKind::speech);
}

QString AiVoiceButtonModel::elapsedText(qint64 ms) {
  // Part seconds are cut off: 65,900 ms shows as 1:05. Minutes run on past 59, as there is no hour
  // part.
  const qint64 seconds = ms / 1000;
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QDateTime AiVoiceButtonModel::defaultStart(const QDateTime& now) { return QDateTime(now.date(), QTime(13, 0)); }

void AiVoiceButtonModel::tap() {
  if (!models_) return;
  if (!modelsReady()) {
    emit settingsRequested();
    return;
  }
  // A tap while Working falls through both branches and does nothing.
  if (stage_ == Stage::Idle)
    start();
  else if (stage_ == Stage::Recording)
    finish();
}

void AiVoiceButtonModel::start() {
  // The stage stays Idle until the microphone opens, so this flag is what stops a second tap from
  // starting again.
  if (starting_) return;
  starting_ = true;
  const quint64 run = run_;
  const auto onLimit = [this] {
    if (modelsReady()) finish();
  };
  recorder_->start(onLimit)
      .then(this,
            [this, run](bool started) {
              // Cleared before the run is checked; otherwise an abandoned start would block every
              // later one.
              starting_ = false;
              if (run != run_) {
                if (started) recorder_->dispose();  // it went out of sight while the microphone opened
                return;
              }
              if (!started) return fail(Message::SpeechUnavailable);
              // Levels and time are reset before the stage changes, so the Recording stage never
              // opens with the last run's values.
              levels_ = QList<qreal>(kLevelCount, 0.0);
              emit levelsChanged();
              elapsedMs_ = 0;
              emit elapsedChanged();
              stopwatch_.start();
              recorder_->listenToLevels();
              setStage(Stage::Recording);
            })
      .onFailed(this, [this, run](const std::exception& error) {
        starting_ = false;
        if (run != run_) return;
        qCDebug(lcAi).noquote() << "AI dictation failed to start:" << error.what();
        fail(dynamic_cast<const NoMicrophoneError*>(&error) ? Message::NoMicrophone : Message::SpeechUnavailable);
      });
}

void AiVoiceButtonModel::finish() {
  // A tap and the recorder's limit can both lead here; only the first finds the stage still at
  // Recording.
  if (stage_ != Stage::Recording) return;
  recorder_->stopListening();
  elapsedMs_ = stopwatch_.elapsed();
  setStage(Stage::Working);
  const std::optional<AiModel> speech = models_->state().ready(AiModelKind::speech);
  const quint64 run = run_;
  recorder_->transcribe(models_->service(), speech)
      .then(this,
            [this, run](const QString& transcript) {
              if (run != run_) return;
              // Looked up only now, because the ready model may have changed during the
              // transcription.
              const std::optional<AiModel> task = models_->state().ready(AiModelKind::task);
              if (!task) return fail(Message::ParseFailed);
              // This inner chain is not returned to the outer one, so it needs its own failure
              // handler, and a failed parse is told apart from a failed transcription. Statuses
              // that are not loaded yet are passed as an empty list.
              models_->service()
                  .parse(transcript, *task, statuses_.loaded() ? statuses_.statuses() : std::vector<TodoStatusData>{},
                         defaultStart(QDateTime::currentDateTime()))
                  .then(this,
                        [this, run](const TaskDraft& draft) {
                          if (run != run_) return;
                          setStage(Stage::Idle);
                          emit proposalReady(TaskProposal{draft});
                        })
                  .onFailed(this, [this, run](const std::exception&) {
                    if (run == run_) fail(Message::ParseFailed);
                  });
            })
      .onFailed(this, [this, run](const std::exception&) {
        if (run == run_) fail(Message::TranscribeFailed);
      });
}

void AiVoiceButtonModel::abandon() {
  // Raised first, so whatever the running steps still deliver no longer matches and is ignored.
  ++run_;
  if (recorder_) recorder_->dispose();
  setStage(Stage::Idle);
}

void AiVoiceButtonModel::fail(Message message) {
  // Idle comes before the signal, so a receiver already sees a button that can be tapped again.
  setStage(Stage::Idle);
  emit failed(message);
}

void AiVoiceButtonModel::setStage(Stage stage) {
  if (stage == stage_) return;
  stage_ = stage;
  emit stageChanged();
}

void AiVoiceButtonModel::addLevel(double level) {
  if (stage_ != Stage::Recording) return;
  // The oldest level leaves at the front and the newest joins at the end.
  levels_.removeFirst();
  levels_.append(level);
  emit levelsChanged();
  const qint64 elapsed = stopwatch_.elapsed();
  // Signals only when a whole second is crossed: 1990 to 2010 ms emits, 2010 to 2040 ms does not.
  if (elapsed / 1000 != elapsedMs_ / 1000) {
    elapsedMs_ = elapsed;
    emit elapsedChanged();
  }
  elapsedMs_ = elapsed;
}

}  // namespace vellora
