#include "features/project/notifiers/ProjectListNotifier.h"

#include "features/project/ProjectLogging.h"
#include "features/project/data/ProjectRepository.h"

namespace vellora {

ProjectListNotifier::ProjectListNotifier(ProjectRepository& projects, QObject* parent)
    : QObject(parent), projects_(projects) {
  connect(&projects_, &ProjectRepository::changed, this, [this] { reload_.request(); });
}

QFuture<void> ProjectListNotifier::load() { return read(false); }

QFuture<void> ProjectListNotifier::read(bool keepListOnFailure) {
  return projects_.getAllProjects()
      .then(this, [this](const std::vector<Project>& projects) { assign(ProjectListLoadedState{projects}); })
      .onFailed(this, [this, keepListOnFailure](const std::exception& error) {
        // The page shows the error; the log keeps it for a report.
        qCWarning(lcProject).noquote() << "Projects not loaded:" << error.what();
        // A reload after someone else's write keeps the list the user is choosing from.
        if (keepListOnFailure && std::holds_alternative<ProjectListLoadedState>(state_)) return;
        assign(ProjectListErrorState{QString::fromStdString(error.what())});
      });
}

QFuture<Project> ProjectListNotifier::createProject(const QString& name) {
  const auto* loaded = std::get_if<ProjectListLoadedState>(&state_);
  const bool first = loaded != nullptr && loaded->projects.empty();
  QFuture<Project> created = first ? projects_.createFirstProject(name) : projects_.createProject(name);
  return created.then(this, [this](const Project& project) { return load().then([project] { return project; }); })
      .unwrap();
}

void ProjectListNotifier::assign(ProjectListState state) {
  state_ = std::move(state);
  emit stateChanged();
}

}  // namespace vellora
