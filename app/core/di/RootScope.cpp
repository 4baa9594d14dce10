/*
 * Connects a container to a scope by overriding two providers, the second of which depends on what
 * the container holds.
 */
#include "core/di/RootScope.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/project/notifiers/ProjectProviders.h"
#include "features/settings/data/ClearAllData.h"
#include "features/settings/notifiers/SettingsProviders.h"

namespace vellora {

void RootScope::bind(ProviderScope& scope, std::shared_ptr<RootContainer> container) {
  if (container->database && container->notificationService && container->projectRepository) {
    ProviderScope* root = &scope;  // the scope outlives everything it builds
    // The steps read their providers when the clear runs, so binding builds neither project state.
    scope.overrideWith(
        clearAllDataProvider,
        std::make_shared<ClearAllData>(
            container->database, container->notificationService,
            ClearAllData::ProjectSteps{[root] { return root->read(activeProjectProvider).clearActiveProject(); },
                                       [root] { return root->read(projectListProvider).load(); }}));
  }
  // Comes last because the move empties the pointer that the code above still uses.
  scope.overrideWith(dependProvider, std::move(container));
}

}  // namespace vellora
