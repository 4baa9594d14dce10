#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <memory>

#include "core/ui/ScopedModel.h"

namespace vellora {

class GoalRepository;

// The rename dialog of a goal: stores the name through the goals repository (trimmed; nothing left clears the
// goal's own title, so its finish task's title shows again). A failed write keeps the dialog open with a short
// sentence under the field, in the screen's language; the cause goes to the log.
class GoalRenameModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 goalId READ goalId WRITE setGoalId NOTIFY goalIdChanged)
  // A write is running; the button shows a spinner and takes no taps.
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  // A short sentence in the screen's language when the last write failed; empty after a success or before any.
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

 public:
  explicit GoalRenameModel(QObject* parent = nullptr);
  ~GoalRenameModel() override;

  [[nodiscard]] qint64 goalId() const { return goalId_; }
  void setGoalId(qint64 goalId);
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] QString errorText() const;

  // Stores `name` as the goal's title; `saved` follows a success.
  Q_INVOKABLE void save(const QString& name);

 signals:
  void goalIdChanged();
  void savingChanged();
  void errorTextChanged();
  void saved();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void setSaving(bool saving);
  void setFailed(bool failed);

  std::unique_ptr<GoalRepository> repository_;
  qint64 goalId_ = 0;
  bool saving_ = false;
  bool failed_ = false;
};

}  // namespace vellora
