#pragma once

#include "core/di/Provider.h"
#include "features/project/notifiers/ActiveProjectNotifier.h"
#include "features/project/notifiers/ProjectListNotifier.h"

namespace vellora {

// The active project, built over the container's project repository and preferences; it starts restoring the
// remembered project when first read and lives as long as the scope.
extern const Provider<ActiveProjectNotifier> activeProjectProvider;
// Every project; it starts its first load when first read and lives as long as the scope.
extern const Provider<ProjectListNotifier> projectListProvider;

}  // namespace vellora
