#include "core/theme/AppButtonType.h"

#include <array>
#include <utility>

namespace vellora {

namespace {

constexpr std::array<std::pair<AppButtonType, const char*>, 4> kTypes{{{AppButtonType::primary, "primary"},
                                                                       {AppButtonType::secondary, "secondary"},
                                                                       {AppButtonType::ghost, "ghost"},
                                                                       {AppButtonType::danger, "danger"}}};
constexpr std::array<std::pair<AppButtonSize, const char*>, 3> kSizes{
    {{AppButtonSize::large, "large"}, {AppButtonSize::medium, "medium"}, {AppButtonSize::small, "small"}}};

template <typename Enum, std::size_t N>
const char* nameOf(const std::array<std::pair<Enum, const char*>, N>& names, Enum value) {
  for (const auto& [member, name] : names) {
    if (member == value) return name;
  }
  return "";
}

}  // namespace

AppButtonSizeMetrics appButtonSizeMetrics(AppButtonSize size) {
  switch (size) {
    case AppButtonSize::large:
      return {48, 22, 15};
    case AppButtonSize::medium:
      return {40, 16, 14};
    case AppButtonSize::small:
      return {32, 12, 13};
  }
  return {40, 16, 14};
}

QString toString(AppButtonType type) { return QStringLiteral("AppButtonType.") + nameOf(kTypes, type); }
QString toString(AppButtonSize size) { return QStringLiteral("AppButtonSize.") + nameOf(kSizes, size); }

}  // namespace vellora
