#pragma once

#include <QString>
#include <variant>
#include <vector>

#include "core/database/rows/Project.h"
#include "core/di/EmptyState.h"

namespace vellora {

// The first load is running (the state at creation).
using ProjectListLoadingState = EmptyState<struct ProjectListLoadingStateTag>;
// The last load succeeded; the projects in repository order.
struct ProjectListLoadedState {
  std::vector<Project> projects;
  friend bool operator==(const ProjectListLoadedState&, const ProjectListLoadedState&) = default;
};
// The last load failed with `message`.
struct ProjectListErrorState {
  QString message;
  friend bool operator==(const ProjectListErrorState&, const ProjectListErrorState&) = default;
};

using ProjectListState = std::variant<ProjectListLoadingState, ProjectListLoadedState, ProjectListErrorState>;

}  // namespace vellora
