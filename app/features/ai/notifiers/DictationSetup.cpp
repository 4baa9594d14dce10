/*
 * Builds the dictation setup from the container: its factory makes each recorder on the platform
 * channel read when the provider runs, and the options keep their defaults.
 */
#include "features/ai/notifiers/DictationSetup.h"

#include <stdexcept>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "core/di/RootContainer.h"
#include "features/ai/data/PlatformAudioRecorder.h"

namespace vellora {

const Provider<DictationSetup> dictationSetupProvider([](ProviderScope& scope) {
  PlatformChannel* channel = scope.read(dependProvider).platformChannel;
  auto setup = std::make_shared<DictationSetup>();
  setup->createRecorder = [channel]() -> std::unique_ptr<AudioRecorder> {
    // A missing channel fails here, when a recorder is asked for, so reading the provider still
    // succeeds.
    if (channel == nullptr) throw std::runtime_error("No audio recorder is available");
    return std::make_unique<PlatformAudioRecorder>(*channel);
  };
  return setup;
});

}  // namespace vellora
