// Test entry for toolkit tests: one QApplication for the whole executable,
// on the offscreen platform unless the caller chose another one.
#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>

int main(int argc, char **argv)
{
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
