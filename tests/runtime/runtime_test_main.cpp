#include <gtest/gtest.h>

#include <cstring>

#include "runtime.h"
#include "test_window.h"

// The exit tests start this program again as a child that plays one
// scenario of the program's end: "--scenario <name> <log file>".
int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--scenario") == 0)
    return RunChildScenario(argv[2], argv[3]);
  InitializeRuntime();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
