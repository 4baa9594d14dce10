#include "core/theme/MyBreakpoints.h"

namespace vellora {

double minWidth(MyBreakpoints breakpoint) { return breakpoint == MyBreakpoints::desktop ? 900.0 : 0.0; }

QString nameOf(MyBreakpoints breakpoint) {
  return breakpoint == MyBreakpoints::desktop ? QStringLiteral("desktop") : QStringLiteral("mobile");
}

QString toString(MyBreakpoints breakpoint) { return QStringLiteral("MyBreakpoints.") + nameOf(breakpoint); }

}  // namespace vellora
