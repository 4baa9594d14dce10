/*
 * Runs two asynchronous flows, parsing a phrase and dictating one, over one shared pair of busy
 * flag and failure. Binding comes first, as it supplies the models and the recorder; before that,
 * parsing and recording do nothing. A transcript is only emitted here, and the receiver starts the
 * parse, so the busy flag is cleared before each result signal.
 */
#include "features/ai/presentation/AiTaskInputModel.h"

#include "core/di/ProviderScope.h"
#include "features/ai/AiLogging.h"
#include "features/ai/data/AiService.h"
#include "features/ai/data/AudioRecorder.h"
#include "features/ai/data/DictationRecorder.h"
#include "features/ai/notifiers/AiModelsNotifier.h"
#include "features/ai/notifiers/DictationSetup.h"
#include "features/todo/data/TaskDraft.h"

namespace vellora {

AiTaskInputModel::AiTaskInputModel(QObject* parent) : ScopedModel(parent) {}

AiTaskInputModel::~AiTaskInputModel() {
  // Only an unfinished parse is cancelled (its continuations are forgotten as it finishes): Qt 6.4's cancel walks
  // the continuations of the future, and those of a finished one may already be gone.
  parsing_.cancel();
}

void AiTaskInputModel::bind(ProviderScope& scope) {
  models_ = scope.readShared(aiModelsNotifier);
  recorder_ = scope.read(dictationSetupProvider).makeRecorder();
  statuses_.bind(scope);
  connect(models_.get(), &StateNotifier::stateChanged, this, &AiTaskInputModel::availableChanged);
  // The property may have been read as false before the binding, and a model that is already ready
  // causes no state change of its own.
  if (available()) emit availableChanged();
}

bool AiTaskInputModel::available() const { return models_ && models_->state().ready(AiModelKind::task); }

bool AiTaskInputModel::dictationAvailable() const {
  return available() && models_->state().ready(AiModelKind::speech).has_value();
}

void AiTaskInputModel::parse(const QString& phrase) {
  const QString text = phrase.trimmed();
  // `busy_` covers transcribing as well as parsing, so neither can overlap a new parse.
  if (!models_ || busy_ || text.isEmpty()) return;
  // The model is looked up once and captured, so the log names the one that really ran, even if
  // the selection changes meanwhile.
  const std::optional<AiModel> model = models_->state().ready(AiModelKind::task);
  if (!model) return;
  setState(true, Failure::None);
  parsing_ = models_->service().parse(text, *model, statuses_.statuses(), defaultStart_);
  parsing_
      .then(this,
            [this](const TaskDraft& draft) {
              // Letting go of the finished future leaves the destructor's cancel with nothing to
              // act on.
              parsing_ = {};
              setState(false, Failure::None);
              emit parsed(TaskProposal{draft});
            })
      .onFailed(this, [this, model](const std::exception& error) {
        parsing_ = {};
        qCDebug(lcAi).noquote() << "AI parse failed (AiModel." + enumName(*model) + "):" << error.what();
        setState(false, Failure::Parse);
      });
}

void AiTaskInputModel::toggleRecording() {
  if (!recorder_ || busy_) return;
  if (recording_) return stopRecording();
  // The recorder's own stop takes the same path as the user's.
  recorder_->start([this] { stopRecording(); })
      .then(this,
            [this](bool started) {
              // A start that ends with false rather than an exception counts as a microphone
              // failure.
              if (!started) return setState(false, Failure::Microphone);
              recording_ = true;
              setState(false, Failure::None);
            })
      .onFailed(this, [this](const std::exception& error) {
        // The recorder itself failed to start (as opposed to a refused microphone): still no dictation.
        qCDebug(lcAi).noquote() << "AI dictation failed to start:" << error.what();
        setState(false, dynamic_cast<const NoMicrophoneError*>(&error) ? Failure::NoMicrophone : Failure::Microphone);
      });
}

void AiTaskInputModel::stopRecording() {
  // The user and the recorder may both ask for a stop; the first clears the flag, and the second
  // ends here.
  if (!recording_) return;
  // Changed before setState, whose one signal also announces `recording`.
  recording_ = false;
  setState(true, Failure::None);
  const std::optional<AiModel> model = models_->state().ready(AiModelKind::speech);
  // Taken before transcribing starts, and used only in the failure log.
  const QString path = recorder_->path();
  recorder_->transcribe(models_->service(), model)
      .then(this,
            [this](const QString& text) {
              setState(false, Failure::None);
              emit transcribed(text);
            })
      .onFailed(this, [this, model, path](const std::exception& error) {
        qCDebug(lcAi).noquote() << "AI transcribe failed (" +
                                       (model ? "AiModel." + enumName(*model) : QString("none")) + ", " + path +
                                       "): " + error.what();
        setState(false, Failure::Transcribe);
      });
}

void AiTaskInputModel::setState(bool busy, Failure failure) {
  busy_ = busy;
  failure_ = failure;
  emit stateChanged();
}

}  // namespace vellora
