#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QVariantMap>
#include <memory>

#include "core/ui/ScopedModel.h"
#include "features/todo/presentation/ActiveStatuses.h"

namespace vellora {

class AiModelsNotifier;

// The assistant's pane of the task create form: a phrase becomes a task proposal through the ready task model,
// under the active project's statuses. While no task model is ready it is unavailable and does nothing. A failed
// parse keeps the phrase and shows a short message; the technical detail goes to the debug log.
// The base is named in full: the QML type registrar does not resolve it inside the namespace.
class AiTaskInputModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT

  // A task model is selected and downloaded: the pane and the form's tabs show.
  Q_PROPERTY(bool available READ available NOTIFY availableChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(Failure failure READ failure NOTIFY stateChanged)
  // The start a phrase without a time of day takes its clock time from: the form's current start.
  Q_PROPERTY(QDateTime defaultStart MEMBER defaultStart_ NOTIFY defaultStartChanged)

 public:
  enum class Failure { None, Parse, Microphone, Transcribe };
  Q_ENUM(Failure)

  explicit AiTaskInputModel(QObject* parent = nullptr);
  ~AiTaskInputModel() override;

  [[nodiscard]] bool available() const;
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] Failure failure() const { return failure_; }

  // Parses `phrase` without its surrounding white space; nothing happens for an empty phrase, without a ready
  // model, or while a parse runs. Success emits `parsed`.
  Q_INVOKABLE void parse(const QString& phrase);

 signals:
  void availableChanged();
  void stateChanged();
  void defaultStartChanged();
  // The proposal in its stored form (TaskDraft::toJson), for the form to fill itself with.
  void parsed(const QVariantMap& proposal);

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void setState(bool busy, Failure failure);

  std::shared_ptr<AiModelsNotifier> models_;
  ActiveStatuses statuses_;
  QDateTime defaultStart_;
  bool busy_ = false;
  Failure failure_ = Failure::None;
};

}  // namespace vellora
