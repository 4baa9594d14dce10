#pragma once

#include "core/di/Provider.h"
#include "core/di/RootContainer.h"

namespace vellora {

// The application's RootContainer. Its own body throws UnimplementedProviderError: the root scope that the
// start-up sequence creates overrides it with the built container, and tests override it in their own scopes.
// Read it, never watch it: the value does not change during a run.
//
//   RootContainer& container = ProviderScope::of(engine)->read(dependProvider);
extern const Provider<RootContainer> dependProvider;

}  // namespace vellora
