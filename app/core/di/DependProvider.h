#pragma once

#include "core/di/Provider.h"
#include "core/di/RootContainer.h"

namespace vellora {

class AppDatabase;

// The application's RootContainer. Its own body throws UnimplementedProviderError: the root scope that the
// start-up sequence creates overrides it with the built container, and tests override it in their own scopes.
// Read it, never watch it: the value does not change during a run. A provider reads it directly; a screen model
// finds what it needs with `findContainer` or one of the lookups built on it.
//
//   RootContainer& container = ProviderScope::of(engine)->read(dependProvider);
extern const Provider<RootContainer> dependProvider;

// The container of `scope`; null, with a line in the debug log naming what the caller `wanted`, when the scope has
// none (a bare QML engine, a test's own scope). A screen that finds nothing shows its empty or default state.
[[nodiscard]] RootContainer* findContainer(ProviderScope& scope, const char* wanted);

// The container's database, for a screen that reads tables of its own over it; null as `findContainer` says.
[[nodiscard]] AppDatabase* findDatabase(ProviderScope& scope);

}  // namespace vellora
