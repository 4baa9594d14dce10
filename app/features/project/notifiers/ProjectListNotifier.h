#pragma once

#include <QFuture>
#include <QObject>

#include "core/utils/OncePerTurn.h"
#include "features/project/notifiers/ProjectListState.h"

namespace vellora {

class ProjectRepository;

// Every project, for the project chooser, and the one way the interface creates a project. It reloads after every
// project write the repository announces (an agent's too); the announcements of one turn of the event loop cost one
// load.
class ProjectListNotifier : public QObject {
  Q_OBJECT

 public:
  // The repository outlives the notifier. The state starts loading; the owner starts `load`.
  explicit ProjectListNotifier(ProjectRepository& projects, QObject* parent = nullptr);

  [[nodiscard]] const ProjectListState& state() const { return state_; }

  // Reloads the list; a failure becomes ProjectListErrorState with its text. Never fails.
  QFuture<void> load();
  // A new project (the name already trimmed), completing after the list has been reloaded with it. While the
  // loaded list is empty it is the first project and adopts every task without a project. A failed creation
  // fails the future with its error and leaves the state as it is.
  QFuture<Project> createProject(const QString& name);

 signals:
  void stateChanged();

 private:
  void assign(ProjectListState state);
  QFuture<void> read(bool keepListOnFailure);

  ProjectRepository& projects_;
  ProjectListState state_;
  // One reload for the writes announced in one turn of the event loop.
  OncePerTurn reload_{this, [this] { read(true); }};
};

}  // namespace vellora
