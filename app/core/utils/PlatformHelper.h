#pragma once

// GNU dialects predefine `linux` as a macro; keep it from turning the enumerator into a number.
#pragma push_macro("linux")
#undef linux

namespace vellora {

// The platforms the application tells apart.
enum class PlatformType { web, windows, linux };

class PlatformHelper {
 public:
  // The platform this build runs on.
  [[nodiscard]] static PlatformType type();
};

}  // namespace vellora

#pragma pop_macro("linux")
