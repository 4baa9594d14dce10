#include "features/goals/presentation/GoalRenameModel.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/goals/GoalsLogging.h"
#include "features/goals/data/GoalRepository.h"

namespace vellora {

GoalRenameModel::GoalRenameModel(QObject* parent) : ScopedModel(parent) {}

GoalRenameModel::~GoalRenameModel() = default;

void GoalRenameModel::setGoalId(qint64 goalId) {
  if (goalId == goalId_) return;
  goalId_ = goalId;
  emit goalIdChanged();
}

void GoalRenameModel::bind(ProviderScope& scope) {
  try {
    repository_ = std::make_unique<GoalRepository>(*scope.read(dependProvider).database);
  } catch (const std::exception& error) {
    qCDebug(lcGoals).noquote() << "No database in this scope:" << error.what();
  }
}

void GoalRenameModel::save(const QString& name) {
  if (saving_) return;
  if (!repository_) {
    setErrorText(QStringLiteral("No database"));
    return;
  }
  setSaving(true);
  setErrorText({});
  repository_->rename(goalId_, name)
      .then(this,
            [this] {
              setSaving(false);
              emit saved();
            })
      .onFailed(this, [this](const std::exception& error) {
        setSaving(false);
        setErrorText(QString::fromUtf8(error.what()));
      });
}

void GoalRenameModel::setSaving(bool saving) {
  if (saving == saving_) return;
  saving_ = saving;
  emit savingChanged();
}

void GoalRenameModel::setErrorText(const QString& text) {
  if (text == errorText_) return;
  errorText_ = text;
  emit errorTextChanged();
}

}  // namespace vellora
