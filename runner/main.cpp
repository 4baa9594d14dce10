#include "Runner.h"
#include "core/startup/HeapRetention.h"

int main(int argc, char** argv) {
  // Before any thread starts: the module makes the same setting when it loads, too late for the heaps that the
  // platform's threads have taken by then.
  vellora::HeapRetention::keepFreedMemoryForReuse();
  vellora::runner::pinLocalTimeZone();
  return vellora::runner::runDaybrook(argc, argv);
}
