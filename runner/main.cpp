#include "Runner.h"

int main(int argc, char** argv) { return vellora::runner::runDaybrook(argc, argv); }
