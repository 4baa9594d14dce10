#include "features/project/presentation/ActiveProjectModel.h"

#include "features/project/notifiers/ProjectProviders.h"

namespace vellora {

void ActiveProjectModel::bind(ProviderScope& scope) {
  notifier_ = scope.readShared(activeProjectProvider);
  connect(notifier_.get(), &ActiveProjectNotifier::stateChanged, this, &ActiveProjectModel::changed);
  connect(notifier_.get(), &ActiveProjectNotifier::storedProjectMissingChanged, this, &ActiveProjectModel::changed);
  emit changed();
}

bool ActiveProjectModel::hasProject() const { return notifier_ && notifier_->state().has_value(); }

qint64 ActiveProjectModel::projectId() const { return hasProject() ? notifier_->state()->id : 0; }

QString ActiveProjectModel::projectName() const { return hasProject() ? notifier_->state()->name : QString(); }

bool ActiveProjectModel::storedProjectMissing() const { return notifier_ && notifier_->storedProjectMissing(); }

}  // namespace vellora
