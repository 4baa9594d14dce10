#pragma once

#include <memory>

#include "core/di/RootContainer.h"

namespace vellora {

class ProviderScope;

// The application's root scope over its container: `dependProvider` gives the container, and the providers whose
// value joins several features' states get theirs, so that no feature builds another's. Start-up binds its root
// scope so; a test that wants the whole application's services over a container of its own does the same.
class RootScope {
 public:
  // Overrides, in `scope`, `dependProvider` with `container` and, when the container has the database, the
  // reminders and the projects, `clearAllDataProvider` with the clear of all data that then also forgets the
  // active project and reads the project list again.
  static void bind(ProviderScope& scope, std::shared_ptr<RootContainer> container);
};

}  // namespace vellora
