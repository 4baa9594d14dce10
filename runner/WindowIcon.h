#pragma once

#include <QIcon>

namespace vellora::runner {

// The reverse-DNS name under which the desktop knows Vellora: its desktop entry and its icon in the icon theme.
inline constexpr const char* kDesktopId = "com.orvane.Vellora";

// Vellora's icon at every size the build rendered from icon/com.orvane.Vellora.svg. The images are built into
// the runner as PNG files, so the icon shows without Qt's SVG plug-ins.
[[nodiscard]] QIcon windowIcon();

}  // namespace vellora::runner
