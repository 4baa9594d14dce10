#pragma once

#include "features/project/data/ProjectRepository.h"

namespace vellora {

class AppDatabase;

// The project repository over the application's database.
class ProjectRepositoryImpl final : public ProjectRepository {
  Q_OBJECT
 public:
  // The database outlives the repository.
  explicit ProjectRepositoryImpl(AppDatabase& database, QObject* parent = nullptr)
      : ProjectRepository(parent), database_(database) {}

  QFuture<std::vector<Project>> getAllProjects() override;
  QFuture<Project> createProject(const QString& name) override;
  QFuture<Project> createFirstProject(const QString& name) override;

 private:
  QFuture<Project> insertProject(const QString& name, bool adoptTasksWithoutProject);

  AppDatabase& database_;
};

}  // namespace vellora
