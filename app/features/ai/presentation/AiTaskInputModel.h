#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QFuture>
#include <memory>

#include "core/ui/ScopedModel.h"
#include "features/todo/data/TaskDraft.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/TaskProposal.h"

namespace vellora {

class AiModelsNotifier;
class DictationRecorder;

// The assistant's pane of the task create form: a phrase, typed or dictated, becomes a task proposal through the
// ready task model, under the active project's statuses. While no task model is ready it is unavailable and does
// nothing; dictation is offered while a speech model is ready too. A dictation stops by the user or after 30 s,
// and its transcript replaces the phrase and is parsed at once. A failure (microphone, transcription, parse)
// shows a short message and keeps the phrase; the technical detail goes to the debug log. When the pane goes
// (the editor closes) a running recording is stopped and its file removed, and a running parse is stopped: nobody
// wants its answer, and the next model task should not wait for it.
class AiTaskInputModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT

  // A task model is selected and downloaded: the pane and the form's tabs show.
  Q_PROPERTY(bool available READ available NOTIFY availableChanged)
  // A speech model is ready too: the dictation toggle shows.
  Q_PROPERTY(bool dictationAvailable READ dictationAvailable NOTIFY availableChanged)
  // Transcribing or parsing: the phrase is read-only and a spinner replaces the buttons.
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  // A dictation records: the phrase is read-only and the parse button disabled.
  Q_PROPERTY(bool recording READ recording NOTIFY stateChanged)
  Q_PROPERTY(Failure failure READ failure NOTIFY stateChanged)
  // The start a phrase without a time of day takes its clock time from: the form's current start.
  Q_PROPERTY(QDateTime defaultStart MEMBER defaultStart_ NOTIFY defaultStartChanged)

 public:
  enum class Failure { None, Parse, Microphone, NoMicrophone, Transcribe };
  Q_ENUM(Failure)

  explicit AiTaskInputModel(QObject* parent = nullptr);
  ~AiTaskInputModel() override;

  [[nodiscard]] bool available() const;
  [[nodiscard]] bool dictationAvailable() const;
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] bool recording() const { return recording_; }
  [[nodiscard]] Failure failure() const { return failure_; }

  // Parses `phrase` without its surrounding white space; nothing happens for an empty phrase, without a ready
  // model, or while a parse runs. Success emits `parsed`.
  Q_INVOKABLE void parse(const QString& phrase);
  // Starts a dictation, or stops the running one and transcribes it; `transcribed` then carries the text, which
  // the pane puts into the phrase and parses.
  Q_INVOKABLE void toggleRecording();

 signals:
  void availableChanged();
  void stateChanged();
  void defaultStartChanged();
  // The parsed proposal, for the form to fill itself with.
  void parsed(const vellora::TaskProposal& proposal);
  // A dictation's transcript, to replace the phrase with and parse.
  void transcribed(const QString& text);

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void setState(bool busy, Failure failure);
  void stopRecording();

  std::shared_ptr<AiModelsNotifier> models_;
  ActiveStatuses statuses_;
  QDateTime defaultStart_;
  std::unique_ptr<DictationRecorder> recorder_;
  QFuture<TaskDraft> parsing_;  // the running parse
  bool busy_ = false;
  bool recording_ = false;
  Failure failure_ = Failure::None;
};

}  // namespace vellora
