#include "features/goals/presentation/GoalRenameModel.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/goals/GoalsLogging.h"
#include "features/goals/data/GoalRepository.h"
#include "features/localizations/notifiers/LocaleChanger.h"
#include "generated/AppLocalizations.h"

namespace vellora {

GoalRenameModel::GoalRenameModel(QObject* parent) : ScopedModel(parent) {}

GoalRenameModel::~GoalRenameModel() = default;

void GoalRenameModel::setGoalId(qint64 goalId) {
  if (goalId == goalId_) return;
  goalId_ = goalId;
  emit goalIdChanged();
}

void GoalRenameModel::bind(ProviderScope& scope) {
  if (AppDatabase* database = findDatabase(scope)) repository_ = std::make_unique<GoalRepository>(*database);
  // The message follows a switch of the screen's language.
  if (LocaleChanger* changer = LocaleChanger::of(this))
    connect(changer, &LocaleChanger::localeChanged, this, &GoalRenameModel::errorTextChanged);
}

QString GoalRenameModel::errorText() const {
  return failed_ ? LocaleChanger::textsOf(this)->goalRenameFailed() : QString();
}

void GoalRenameModel::save(const QString& name) {
  if (saving_) return;
  if (!repository_) {
    qCWarning(lcGoals).noquote() << "Renaming goal" << goalId_ << "failed: no database";
    setFailed(true);
    return;
  }
  setSaving(true);
  setFailed(false);
  repository_->rename(goalId_, name)
      .then(this,
            [this] {
              setSaving(false);
              emit saved();
            })
      .onFailed(this, [this](const std::exception& error) {
        // The user reads a sentence in their language; the database's own words are for the log.
        qCWarning(lcGoals).noquote() << "Renaming goal" << goalId_ << "failed:" << error.what();
        setSaving(false);
        setFailed(true);
      });
}

void GoalRenameModel::setSaving(bool saving) {
  if (saving == saving_) return;
  saving_ = saving;
  emit savingChanged();
}

void GoalRenameModel::setFailed(bool failed) {
  if (failed == failed_) return;
  failed_ = failed;
  emit errorTextChanged();
}

}  // namespace vellora
