#pragma once

namespace vellora {

// Whether a theme, or the desktop's colour preference, is light or dark.
enum class Brightness { light, dark };

}  // namespace vellora
