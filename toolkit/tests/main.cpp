// Test entry for toolkit tests: one application object for the whole
// executable, of the toolkit's own class as in the program, on the
// offscreen platform unless the caller chose another one.
#include <gtest/gtest.h>
#include <cstdlib>

#include "RyQApplication.h"

int main(int argc, char **argv)
{
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  RyQApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
