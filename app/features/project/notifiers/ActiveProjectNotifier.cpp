#include "features/project/notifiers/ActiveProjectNotifier.h"

#include <algorithm>

#include "core/storage/LocaleStorage.h"
#include "core/utils/Futures.h"
#include "features/project/ProjectLogging.h"
#include "features/project/data/ProjectRepository.h"

namespace vellora {

ActiveProjectNotifier::ActiveProjectNotifier(ProjectRepository& projects, LocaleStorage& storage, QObject* parent)
    : QObject(parent), projects_(projects), storage_(storage) {}

QFuture<void> ActiveProjectNotifier::init() {
  std::optional<std::int64_t> stored;
  try {
    stored = storage_.getInt(kActiveProjectIdKey);
  } catch (const std::exception& error) {
    qCDebug(lcProject) << "Active project not restored:" << error.what();
    return readyFuture();
  }
  if (!stored) return readyFuture();
  const int changesAtStart = changes_;
  const std::int64_t id = *stored;
  restoringId_ = id;
  setRestoring(true);
  return projects_.getAllProjects()
      .then(this,
            [this, id, changesAtStart](const std::vector<Project>& all) {
              // The project is in place before the restore counts as done, so a watcher of either loads once.
              const auto found = std::find_if(all.begin(), all.end(), [id](const Project& p) { return p.id == id; });
              if (changes_ == changesAtStart && found != all.end()) assign(*found);
              setRestoring(false);
              if (changes_ != changesAtStart || found != all.end()) return readyFuture();
              // A dangling id would leave the shell without a project on every start; forget it and ask.
              storedProjectMissing_ = true;
              emit storedProjectMissingChanged();
              return storage_.remove(kActiveProjectIdKey);
            })
      .unwrap()
      .onFailed(this, [this](const std::exception& error) {
        setRestoring(false);
        qCDebug(lcProject) << "Active project not restored:" << error.what();
      });
}

void ActiveProjectNotifier::setRestoring(bool restoring) {
  if (restoring == restoring_) return;
  restoring_ = restoring;
  emit restoringChanged();
}

QFuture<void> ActiveProjectNotifier::setActiveProject(const Project& project) {
  ++changes_;
  assign(project);
  if (storedProjectMissing_) {
    storedProjectMissing_ = false;
    emit storedProjectMissingChanged();
  }
  return storage_.setInt(kActiveProjectIdKey, project.id);
}

QFuture<void> ActiveProjectNotifier::clearActiveProject() {
  ++changes_;
  assign(std::nullopt);
  return storage_.remove(kActiveProjectIdKey);
}

void ActiveProjectNotifier::assign(std::optional<Project> project) {
  state_ = std::move(project);
  emit stateChanged();
}

}  // namespace vellora
