#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <memory>

#include "core/ui/ScopedModel.h"

namespace vellora {

class GoalRepository;

// The rename dialog of a goal: stores the name through the goals repository (trimmed; nothing left clears the
// goal's own title, so its finish task's title shows again). A failed write keeps the dialog open with the
// error under the field.
class GoalRenameModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 goalId READ goalId WRITE setGoalId NOTIFY goalIdChanged)
  // A write is running; the button shows a spinner and takes no taps.
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  // The last write's error; empty after a success or before any.
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

 public:
  explicit GoalRenameModel(QObject* parent = nullptr);
  ~GoalRenameModel() override;

  [[nodiscard]] qint64 goalId() const { return goalId_; }
  void setGoalId(qint64 goalId);
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] QString errorText() const { return errorText_; }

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
  void setErrorText(const QString& text);

  std::unique_ptr<GoalRepository> repository_;
  qint64 goalId_ = 0;
  bool saving_ = false;
  QString errorText_;
};

}  // namespace vellora
