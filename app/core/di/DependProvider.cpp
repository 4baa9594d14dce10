/*
 * Makes the container reachable from a scope through a provider that throws until it is
 * overridden, and lookups that turn that one error into null.
 */
#include "core/di/DependProvider.h"

#include "core/di/DiLogging.h"
#include "core/di/ProviderScope.h"

namespace vellora {

const Provider<RootContainer> dependProvider([](ProviderScope&) -> std::shared_ptr<RootContainer> {
  throw UnimplementedProviderError(
      "dependProvider has no value here: only a scope that overrides it with the built container can read it");
});

RootContainer* findContainer(ProviderScope& scope, const char* wanted) {
  try {
    // The pointer is borrowed: the scope's entry keeps the container alive, so callers must not
    // delete it.
    return &scope.read(dependProvider);
  } catch (const UnimplementedProviderError& error) {
    qCDebug(lcDi).noquote() << "No" << wanted << "in this scope:" << error.what();
    return nullptr;
  }
}

AppDatabase* findDatabase(ProviderScope& scope) {
  RootContainer* container = findContainer(scope, "database");
  return container ? container->database.get() : nullptr;
}

}  // namespace vellora
