#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <vector>

#include "core/database/rows/Project.h"

namespace vellora {

// Lists and creates projects. There is no renaming or deleting of a project.
//
// Every successful project write is announced through `changed` after it has committed, queued on the
// repository's thread, so that the chooser follows a project an agent made as it follows the agent's tasks.
class ProjectRepository : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Every project, in ascending id.
  virtual QFuture<std::vector<Project>> getAllProjects() = 0;
  // A new project with its three default statuses "Pending", "In Progress" and "Completed", in that order, all
  // in one transaction. The name is stored as given; one outside 1 to 255 characters fails with the validation
  // error and writes nothing.
  virtual QFuture<Project> createProject(const QString& name) = 0;
  // As createProject, and in the same transaction every task without a project joins the new one.
  virtual QFuture<Project> createFirstProject(const QString& name) = 0;

 signals:
  // Projects were written (one made, renamed or removed): whoever lists them reads them again.
  void changed();
};

}  // namespace vellora
