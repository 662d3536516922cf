/*
 * Checks how Umbo stores its directory and in what order exit runs its callbacks. Both are state
 * of the whole process, so each test puts back what it changed; only the call of exit runs in a
 * child.
 */
#include "RyFunctor.h"
#include "Umbo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
class Marker
{
public:
  explicit Marker(const char *text) : myText(text) {}
  void mark() { std::fputs(myText, stderr); }

private:
  const char *myText;
};
} // namespace

TEST(UmboTest, DirectoryAlwaysEndsInASeparator)
{
  const std::string old = Umbo::getDirectory();
  struct Case
  {
    const char *given;
    const char *stored;
  };
  const Case cases[] = {{"/opt/robot", "/opt/robot/"}, {"/opt/robot/", "/opt/robot/"},
                        {"C:\\robot\\", "C:\\robot\\"}, {"", "/"}};
  for (const Case &c : cases)
  {
    Umbo::setDirectory(c.given);
    EXPECT_STREQ(Umbo::getDirectory(), c.stored);
  }
  Umbo::setDirectory(nullptr);
  EXPECT_STREQ(Umbo::getDirectory(), "/");
  Umbo::setDirectory(old.c_str());
}

TEST(UmboDeathTest, ExitRunsTheRemainingCallbacksLowestPositionFirst)
{
  Marker a("[20]"), b("[50]"), c("[80]"), gone("[gone]");
  RyFunctorC<Marker> at20(&a, &Marker::mark), at50(&b, &Marker::mark),
    at80(&c, &Marker::mark), removed(&gone, &Marker::mark);
  Umbo::addExitCallback(&at80, 80);
  Umbo::addExitCallback(&at20, 20);
  // One functor stands at two positions, and a single remExitCallback must take out both: the
  // anchored pattern leaves no room for a "[gone]" at 30 or 60.
  Umbo::addExitCallback(&removed, 30);
  Umbo::addExitCallback(&removed, 60);
  Umbo::addExitCallback(&at50, 50);
  Umbo::remExitCallback(&removed);
  EXPECT_EXIT(Umbo::exit(3), ::testing::ExitedWithCode(3), "^\\[20\\]\\[50\\]\\[80\\]$");
  Umbo::remExitCallback(&at20);
  Umbo::remExitCallback(&at50);
  Umbo::remExitCallback(&at80);
}
