#include "features/project/notifiers/ProjectRestoreGate.h"

#include <utility>

#include "features/project/notifiers/ActiveProjectNotifier.h"

namespace vellora {

void ProjectRestoreGate::bind(ActiveProjectNotifier& activeProject, QObject& context, std::function<void()> reload) {
  if (activeProject_) return;
  activeProject_ = &activeProject;
  QObject::connect(&activeProject, &ActiveProjectNotifier::restoringChanged, &context,
                   [this, reload = std::move(reload)] {
                     if (std::exchange(holding_, false)) reload();
                   });
}

bool ProjectRestoreGate::letsLoad() {
  holding_ = activeProject_ && activeProject_->restoring();
  if (!holding_) letLoad_ = true;
  return !holding_;
}

}  // namespace vellora
