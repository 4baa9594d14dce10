#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/utils/PlatformHelper.h"

namespace vellora {

// The page the application opens on.
enum class FirstPage { onboarding, home, projectSelection };

// What start-up read before the root view: whether onboarding was finished and the stored active project.
struct StartupFacts {
  bool onboardingCompleted = false;
  std::optional<std::int64_t> activeProjectId;
};

// The first page for these facts. The web never shows onboarding; elsewhere onboarding comes first until it
// has been finished, then the project selection until a project is active, then the home shell. Whether the
// stored project still exists is the active-project state's concern, not this choice's.
[[nodiscard]] FirstPage chooseFirstPage(PlatformType platform, const StartupFacts& facts);

// The initial route of a first page: "/onboarding", "/" or "/project-selection".
[[nodiscard]] QString initialRoute(FirstPage page);

// The analytics event of an application start on this platform: "web_app_opened" or "mobile_app_opened".
[[nodiscard]] QString appOpenedEvent(PlatformType platform);

}  // namespace vellora
