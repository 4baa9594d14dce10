#pragma once

#include <memory>

#include "core/di/Provider.h"
#include "features/ai/data/DictationRecorder.h"

namespace vellora {

// Where the dictating components record from: the platform recorder they create and the recorder's options.
struct DictationSetup {
  DictationRecorder::RecorderFactory createRecorder;
  DictationRecorder::Options options;

  // A recorder of its own for one dictating component.
  [[nodiscard]] std::unique_ptr<DictationRecorder> makeRecorder(QObject* parent = nullptr) const {
    return std::make_unique<DictationRecorder>(createRecorder, options, parent);
  }
};

// The runner's audio recorder plugin on the container's platform channel, the private folder and the event
// loop's timers. Tests override it with a fake microphone and timers they fire.
extern const Provider<DictationSetup> dictationSetupProvider;

}  // namespace vellora
