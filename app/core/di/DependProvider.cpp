#include "core/di/DependProvider.h"

namespace vellora {

const Provider<RootContainer> dependProvider([](ProviderScope&) -> std::shared_ptr<RootContainer> {
  throw UnimplementedProviderError(
      "dependProvider has no value here: only a scope that overrides it with the built container can read it");
});

}  // namespace vellora
