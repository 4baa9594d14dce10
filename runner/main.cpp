#include "Runner.h"

int main(int argc, char** argv) {
  vellora::runner::pinLocalTimeZone();
  return vellora::runner::runDaybrook(argc, argv);
}
