// The words shown for parameter types and priorities, and back.

#include <gtest/gtest.h>

#include "RyConfigArg.h"
#include "RyQArgDisplay.h"

// Checks that the display's type and priority names convert back to the numbers they came from,
// and what names and numbers outside the known ones give.
TEST(RyQArgDisplay, NamesAndNumbersGoBothWays)
{
  RyQArgDisplay *display = RyQArgDisplay::getIt();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(RyQArgDisplay::getIt(), display);

  for (int type : {1, 2, 3, 4, 8})
    EXPECT_EQ(display->getTypeFromName(display->getTypeName(type)), type) << type;
  for (int level = 0; level <= 4; ++level)
    EXPECT_EQ(display->getPriorityFromName(display->getPriorityName(level)), level) << level;

  struct Type
  {
    const char *name;
    int type;
  };
  // Matching is exact: "text" in lower case or "Boolean " with a trailing space gives 0, just as
  // an empty name does.
  for (const Type &t : {Type{"Separator", RyConfigArg::SEPARATOR}, Type{"Integer", 1},
                        Type{"Text", 3}, Type{"text", 0}, Type{"", 0}, Type{"Boolean ", 0}})
    EXPECT_EQ(display->getTypeFromName(QString::fromLatin1(t.name)), t.type) << t.name;
  struct Priority
  {
    const char *name;
    int level;
  };
  // An empty name reads as level 4, which the loop above also round-trips, so a result of 4 does
  // not prove that the name was known.
  for (const Priority &p : {Priority{"Expert", 3}, Priority{"Basic", 0}, Priority{"", 4},
                            Priority{"Unknown", 4}})
    EXPECT_EQ(display->getPriorityFromName(QString::fromLatin1(p.name)), p.level) << p.name;

  for (int type : {0, 5, 6, 7, 9})
    EXPECT_TRUE(display->getTypeName(type).isEmpty()) << type;
  for (int level : {-1, 5})
    EXPECT_TRUE(display->getPriorityName(level).isEmpty()) << level;
}
