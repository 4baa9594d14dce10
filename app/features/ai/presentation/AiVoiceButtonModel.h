#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <memory>

#include "core/ui/ScopedModel.h"
#include "features/todo/presentation/ActiveStatuses.h"
#include "features/todo/presentation/TaskProposal.h"

namespace vellora {

class AiModelsNotifier;
class DictationRecorder;

// The floating voice button of the home shell: one tap starts a dictation, the next (or the 30-second limit)
// stops it; the speech is transcribed and parsed into a task proposal, which `proposalReady` hands to the shell to
// open the create form with. A tap while the task or the speech model is not ready asks for the AI settings
// instead, also while recording (the recording goes on); a tap while working does nothing. Every failure ends in
// stage idle with a message for a snack bar. When the button goes out of sight, a recording is stopped and its
// file removed, and a pending result is dropped (nothing opens, nothing is said).
class AiVoiceButtonModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
  // Both the task and the speech model are ready: the microphone icon and the stage's tooltip, else a sparkle and
  // "Set up AI assistant".
  Q_PROPERTY(bool modelsReady READ modelsReady NOTIFY modelsReadyChanged)
  // The last 18 input levels (0..1), oldest first; all 0 at the start of a recording. Readings change it without
  // a repaint of their own: the drawing follows the button's animation frames.
  Q_PROPERTY(QList<qreal> levels READ levels NOTIFY levelsChanged)
  // The recording's elapsed time, "0:07", "1:05".
  Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedChanged)

 public:
  enum class Stage { Idle, Recording, Working };
  Q_ENUM(Stage)
  // What the snack bar says.
  enum class Message { SpeechUnavailable, NoMicrophone, TranscribeFailed, ParseFailed };
  Q_ENUM(Message)

  static constexpr int kLevelCount = 18;

  explicit AiVoiceButtonModel(QObject* parent = nullptr);
  ~AiVoiceButtonModel() override;

  [[nodiscard]] Stage stage() const { return stage_; }
  [[nodiscard]] bool modelsReady() const;
  [[nodiscard]] QList<qreal> levels() const { return levels_; }
  [[nodiscard]] QString elapsedText() const { return elapsedText(elapsedMs_); }

  // Minutes, ":" and the seconds in two digits.
  [[nodiscard]] static QString elapsedText(qint64 ms);
  // The start a phrase without a time of day gets: 13:00 on `now`'s day.
  [[nodiscard]] static QDateTime defaultStart(const QDateTime& now);

  Q_INVOKABLE void tap();
  // The button went out of sight (its page left, the shell gone).
  Q_INVOKABLE void abandon();

 signals:
  void stageChanged();
  void modelsReadyChanged();
  void levelsChanged();
  void elapsedChanged();
  // Open the AI settings screen.
  void settingsRequested();
  void failed(vellora::AiVoiceButtonModel::Message message);
  // The parsed proposal, for the create form to open with.
  void proposalReady(const vellora::TaskProposal& proposal);

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void start();
  void finish();
  void fail(Message message);
  void setStage(Stage stage);
  void addLevel(double level);

  std::shared_ptr<AiModelsNotifier> models_;
  ActiveStatuses statuses_;
  std::unique_ptr<DictationRecorder> recorder_;
  Stage stage_ = Stage::Idle;
  bool starting_ = false;
  // Bumped when the button is abandoned, so that what a dictation still waits for is dropped.
  quint64 run_ = 0;
  QList<qreal> levels_;
  QElapsedTimer stopwatch_;
  qint64 elapsedMs_ = 0;
};

}  // namespace vellora
