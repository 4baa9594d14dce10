#pragma once

#include <memory>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "fakes/FakeLocaleStorage.h"
#include "fakes/FakeProjectRepository.h"
#include "fakes/ScriptedTodoRepository.h"
#include "features/project/notifiers/ProjectProviders.h"

namespace vellora::test {

// The task states of one scope over a scripted task repository and projects in memory, with the project "Home"
// (id 1) stored and its active-project notifier in place; the notifier has not read the stored choice yet.
// A screen model's test derives from it and binds its model with `setScope(scope)`; members it declares itself
// go before these.
struct TaskStatesScope {
  TaskStatesScope() {
    home = projects.add("Home");
    activeProject = std::make_shared<ActiveProjectNotifier>(projects, storage);
    scope.overrideWith(activeProjectProvider, activeProject);
    scope.overrideWith(dependProvider, repository.container());
  }

  ScriptedTodoRepository repository;
  FakeProjectRepository projects;
  FakeLocaleStorage storage;
  Project home;
  std::shared_ptr<ActiveProjectNotifier> activeProject;
  ProviderScope scope;
};

}  // namespace vellora::test
