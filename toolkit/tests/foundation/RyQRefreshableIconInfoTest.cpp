// The name records that let widgets reload their images from a new icon
// directory.

#include <gtest/gtest.h>

#include "RyQRefreshableIconInfo.h"

TEST(RyQRefreshableIconInfo, TheTwoPartsAreSetIndependently)
{
  const RyQRefreshableIconInfo none;
  EXPECT_FALSE(none.isIconSet());
  EXPECT_FALSE(none.isPixmapSet());
  EXPECT_TRUE(none.getIconFileName().isEmpty());
  EXPECT_TRUE(none.getPixmapFileName().isEmpty());

  // Three arguments fill the icon part alone; the pixmap part stays unset until setPixmap().
  RyQRefreshableIconInfo info("map_zoom_in.png", "map/", true);
  EXPECT_TRUE(info.isIconSet());
  EXPECT_TRUE(info.isWithOnImages());
  EXPECT_FALSE(info.isPixmapSet());

  info.setPixmap("robot.png", "robot/");
  EXPECT_TRUE(info.isIconSet());
  EXPECT_TRUE(info.isPixmapSet());
  // Each part keeps its own path, so the later "robot/" must not replace "map/".
  EXPECT_EQ(QString("robot/"), info.getPixmapPath());
  EXPECT_EQ(QString("map/"), info.getIconPath());
}

TEST(RyQRefreshableIconInfo, CopiesKeepTheValuesOfTheirMoment)
{
  RyQRefreshableIconInfo info("a.png", "map/", false, "b.png", "view/");
  // The copy holds its own values, so the setIcon() call below must not show through in it.
  const RyQRefreshableIconInfo before = info;
  info.setIcon("c.png", "robot/", true);
  EXPECT_EQ(QString("a.png"), before.getIconFileName());
  EXPECT_FALSE(before.isWithOnImages());
  EXPECT_EQ(QString("c.png"), info.getIconFileName());
  EXPECT_EQ(QString("b.png"), info.getPixmapFileName());

  // Assigning through the RyQRefreshablePixmapInfo reference replaces only that part of info. The
  // icon name c.png, set above, stays.
  RyQRefreshablePixmapInfo &asPixmap = info;
  asPixmap = RyQRefreshablePixmapInfo("d.png", "x/");
  EXPECT_EQ(QString("d.png"), info.getPixmapFileName());
  EXPECT_EQ(QString("c.png"), info.getIconFileName()) << "icon part untouched";
}
