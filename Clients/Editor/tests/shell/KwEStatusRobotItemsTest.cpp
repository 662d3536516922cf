// The robot items of the status bar: "Update Pending" while the active
// window's robot will update when idle, and the connected robots.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <memory>

#include "KwEStatusIdleProcessing.h"
#include "KwEStatusRobotConnection.h"
#include "RyQStatusToolkit.h"
#include "RyQTestNetToolkit.h"

namespace {

TEST(KwEStatusRobotItems, UpdatePendingFollowsTheRobotsIdleProcessing)
{
  RyQTestEnv env;
  QStatusBar bar;
  RyQStatusToolkit toolkit(env.getNextRobotId(), "Kara <1>");
  RyQRobotToolkit::setIt(&toolkit);
  RyQRobotStatusData *status = toolkit.makeStatus();
  status->setItemAvailable(RyQRobotStatusData::IDLE_PROCESSING_PENDING_ITEM, true);
  KwEStatusIdleProcessing item(0, &bar, true, true);
  EXPECT_TRUE(item.isHidden());

  item.setRobotId(toolkit.robotId());
  EXPECT_TRUE(item.isHidden());
  EXPECT_TRUE(item.toolTip().contains("Robot Kara &lt;1&gt; will update when idle"));
  status->setIdleProcessingPending(true);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(item.isHidden());
  EXPECT_EQ(item.text(), "Update Pending");
  // The continuous animation goes round and round.
  for (int i = 0; i < 30; ++i)
    item.animate();
  EXPECT_EQ(item.frame(), 30 % KwEStatusIdleProcessing::FRAME_COUNT);

  // Another window without a robot: hidden, without a tip.
  item.handleEditWindowActivated(nullptr);
  EXPECT_TRUE(item.isHidden());
  EXPECT_TRUE(item.toolTip().isEmpty());
}

TEST(KwEStatusRobotItems, TheConnectionItemListsTheConnectedRobots)
{
  RyQTestEnv env;
  QStatusBar bar;
  KwEStatusRobotConnection item(&bar);
  EXPECT_TRUE(item.isHidden());
  RyQTestNetToolkit first(env, "alpha", 7272);
  RyQTestNetToolkit second(env, "beta<b>", 7273);
  first.setConnected(true);
  second.setConnected(true);
  item.updateConnections();
  EXPECT_FALSE(item.isHidden());
  ASSERT_EQ(item.robotNames().size(), 2);
  EXPECT_TRUE(item.toolTip().contains("Connected to<br>  alpha<br>  beta&lt;b&gt;:7273<br>"));
  first.setConnected(false);
  second.setConnected(false);
  item.updateConnections();
  EXPECT_TRUE(item.isHidden());
  env.removeToolkit(first.robotId());
  env.removeToolkit(second.robotId());
}

} // namespace
