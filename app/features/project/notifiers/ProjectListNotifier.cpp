#include "features/project/notifiers/ProjectListNotifier.h"

#include "features/project/ProjectLogging.h"
#include "features/project/data/ProjectRepository.h"

namespace vellora {

ProjectListNotifier::ProjectListNotifier(ProjectRepository& projects, QObject* parent)
    : QObject(parent), projects_(projects) {}

QFuture<void> ProjectListNotifier::load() {
  return projects_.getAllProjects()
      .then(this, [this](const std::vector<Project>& projects) { assign(ProjectListLoadedState{projects}); })
      .onFailed(this, [this](const std::exception& error) {
        // The page shows the error; the log keeps it for a report.
        qCWarning(lcProject).noquote() << "Projects not loaded:" << error.what();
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
