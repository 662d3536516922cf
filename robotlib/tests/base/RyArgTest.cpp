/*
 * Checks that RyArg guards the variable it points to: a refused value must return false, log the
 * reason and leave the variable as it was. Printing is checked line by line against the log.
 */
#include "RyArg.h"
#include "LogCapture.h"
#include "RyPriority.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RyArgTest, SettersCheckBoundsAndPointers)
{
  LogCapture log;
  int speed = 5;
  RyArg arg("Speed", &speed, "", 0, 100);
  EXPECT_TRUE(arg.setInt(100));
  EXPECT_FALSE(arg.setInt(101));
  EXPECT_TRUE(log.has("RyArg of Speed: setInt value 101 above range [0, 100]"));
  EXPECT_EQ(speed, 100);

  double ratio = 1;
  RyArg real("Ratio", &ratio, "", 0, 2);
  EXPECT_FALSE(real.setDouble(-1));
  EXPECT_TRUE(log.has("RyArg of Ratio: setDouble value -1 below range [0, 2]"));
  // NaN compares false with both bounds, so a plain pair of range checks would let it through; it
  // is expected to be refused as below range.
  EXPECT_FALSE(real.setDouble(std::nan("")));
  EXPECT_TRUE(log.has("RyArg of Ratio: setDouble value nan below range [0, 2]"));
  EXPECT_EQ(ratio, 1);

  RyPose pose;
  RyArg poseArg("Goal", &pose, "Where to go");
  EXPECT_TRUE(poseArg.setPose(RyPose(100, 200, 90)));
  EXPECT_DOUBLE_EQ(pose.getY(), 200);
  // With no pose behind it the setter fails, and the getter still returns a pose, at 0.
  RyArg noPose("None", static_cast<RyPose *>(nullptr));
  EXPECT_FALSE(noPose.setPose(RyPose(1, 2, 3)));
  EXPECT_TRUE(log.has("RyArg of None: setPose called with NULL pointer."));
  EXPECT_DOUBLE_EQ(noPose.getPose().getX(), 0);

  char text[4] = "";
  // The length includes the closing null, so 4 leaves room for 3 characters.
  RyArg str("Text", text, "", sizeof(text));
  EXPECT_TRUE(str.setString("abc"));
  EXPECT_FALSE(str.setString("abcd"));
  EXPECT_TRUE(log.has("RyArg of Text: setString called with argument 4 long, when max length is 4."));
  EXPECT_STREQ(text, "abc");
}

TEST(RyArgTest, PrintShowsPriorityOnlyWhenSet)
{
  RyPose pose(1, 2, 3);
  RyArg arg("Goal", &pose, "");
  {
    LogCapture log;
    arg.print();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"\tType:       pose name:         Goal value: (1.0 2.0 3.0)"}));
  }
  arg.setConfigPriority(RyPriority::Expert);
  EXPECT_TRUE(arg.getConfigPrioritySet());
  {
    LogCapture log;
    arg.print();
    EXPECT_TRUE(log.has("\t\tPriority: Expert"));
  }
  RyArg comment("A note");
  EXPECT_EQ(comment.getType(), RyArg::DESCRIPTION_HOLDER);
}
