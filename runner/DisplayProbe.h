#pragma once

#include "RunnerRules.h"

namespace vellora::runner {

// Reads the displays that the environment names and asks each for a connection (the X server through xcb, the
// Wayland compositor through its socket), and looks for Qt's xcb and Wayland platform plugins where Qt loads
// them from. Needs no application object: it runs before one exists, so that a desktop Qt cannot use is told in
// the program's own words instead of Qt's abort. A platform named on the command line (`-platform name`, which
// Qt reads in place of QT_QPA_PLATFORM) counts as named.
[[nodiscard]] DisplayEnvironment probeDisplays(int argc, const char* const* argv);

}  // namespace vellora::runner
