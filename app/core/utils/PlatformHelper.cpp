#include "core/utils/PlatformHelper.h"

#include <QtGlobal>

namespace vellora {

PlatformType PlatformHelper::type() {
#if defined(Q_OS_WASM)
  return PlatformType::web;
#elif defined(Q_OS_WIN)
  return PlatformType::windows;
#else
  return PlatformType::linux;
#endif
}

}  // namespace vellora
