#include <cstdlib>

#include "Runner.h"

int main(int argc, char** argv) {
  // With TZ unset, glibc looks at /etc/localtime again on every local-time conversion, and Qt converts several times
  // per task shown: pinning TZ to the system zone file before any thread starts keeps the zone read once. A zone
  // change of the system then takes effect at the next start.
  setenv("TZ", ":/etc/localtime", 0);
  return vellora::runner::runDaybrook(argc, argv);
}
