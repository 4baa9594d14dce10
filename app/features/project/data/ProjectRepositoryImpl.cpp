#include "features/project/data/ProjectRepositoryImpl.h"

#include <QMetaObject>

#include "core/database/AppDatabase.h"

namespace vellora {

QFuture<std::vector<Project>> ProjectRepositoryImpl::getAllProjects() {
  return database_.run([](DbSession& db) { return db.select(Projects{}, {.orderBy = "\"id\""}); });
}

QFuture<Project> ProjectRepositoryImpl::createProject(const QString& name) { return insertProject(name, false); }

QFuture<Project> ProjectRepositoryImpl::createFirstProject(const QString& name) { return insertProject(name, true); }

QFuture<Project> ProjectRepositoryImpl::insertProject(const QString& name, bool adoptTasksWithoutProject) {
  // One transaction: a project never exists without its statuses.
  return database_
      .transaction([name, adoptTasksWithoutProject](DbSession& db) {
        const std::int64_t id = db.insert(Projects{}, ProjectsCompanion::insert(name));
        AppDatabase::insertDefaultStatuses(db, id);
        if (adoptTasksWithoutProject) {
          TodosCompanion change;
          change.projectId = id;
          db.update(Todos{}, change, "\"project_id\" IS NULL");
        }
        return db.selectSingle(Projects{}, {.where = "\"id\" = ?", .params = {id}});
      })
      .then(this, [this](const Project& project) {
        // Queued even for receivers connected directly: they hear of the write after its caller has.
        QMetaObject::invokeMethod(
            this, [this] { emit changed(); }, Qt::QueuedConnection);
        return project;
      });
}

}  // namespace vellora
