#include "features/project/notifiers/ProjectProviders.h"

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/project/data/ProjectRepository.h"

namespace vellora {

const Provider<ActiveProjectNotifier> activeProjectProvider([](ProviderScope& scope) {
  RootContainer& container = scope.read(dependProvider);
  auto notifier = std::make_shared<ActiveProjectNotifier>(*container.projectRepository, *container.localeStorage);
  notifier->init();
  return notifier;
});

const Provider<ProjectListNotifier> projectListProvider([](ProviderScope& scope) {
  RootContainer& container = scope.read(dependProvider);
  auto notifier = std::make_shared<ProjectListNotifier>(*container.projectRepository);
  notifier->load();
  return notifier;
});

}  // namespace vellora
