// The toolkit that stands for several robots during start-up: members
// added by id and dropped at their shutdown, answers combined from them,
// and what is offered frozen once the union is initialised.

#include <gtest/gtest.h>

#include <memory>

#include "RyQRobotUnionStartupToolkit.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

void pump()
{
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

} // namespace

TEST(RyQRobotUnionStartupToolkit, AnswersComeFromItsMembersAndFreezeOnceInitialised)
{
  RyQTestWarnings warnings;
  RyQTestEnv env;
  std::unique_ptr<RyQTestNetToolkit> alpha(new RyQTestNetToolkit(env, "alpha"));
  std::unique_ptr<RyQTestNetToolkit> beta(new RyQTestNetToolkit(env, "beta"));
  alpha->offer({"update"});
  beta->offer({"getPath", "getRoutes"});
  RyQRobotUnionStartupToolkit startup(env.getNextRobotId());
  RyQRobotToolkit::setIt(&startup);

  EXPECT_FALSE(startup.hasData("pathData")) << "no members yet";
  EXPECT_EQ(startup.getPathData(), nullptr);
  startup.addRobot(alpha->robotId());
  EXPECT_TRUE(startup.members().isEmpty()) << "a toolkit still starting is not taken";
  alpha->setInit(true);
  beta->setInit(true);
  pump();
  startup.addRobot(alpha->robotId());
  startup.addRobot(beta->robotId());
  startup.addRobot(beta->robotId());
  startup.addRobot(startup.robotId());
  EXPECT_EQ(startup.members().size(), 2);
  EXPECT_EQ(warnings.assertCount("(toolkit != NULL) && (toolkit->robotId() != aRobotId)"), 1);
  EXPECT_EQ(warnings.assertCount("aRobotId != robotId()"), 1);

  EXPECT_TRUE(startup.hasData("robotData"));
  EXPECT_TRUE(startup.hasData("pathData"));
  EXPECT_EQ(startup.getPathData(), beta->getPathData()) << "the first member that has one";
  EXPECT_EQ(startup.getRouteListData(), beta->getRouteListData());
  EXPECT_EQ(startup.getRobotProducer(), nullptr) << "the union produces nothing";

  // Frozen: what was not asked while collecting stays unoffered.
  startup.setInit(true);
  pump();
  EXPECT_TRUE(startup.hasData("robotData"));
  EXPECT_FALSE(startup.hasData("routeListData"));

  // A member that shuts down answers no more.
  env.removeToolkit(beta->robotId());
  EXPECT_EQ(startup.members().size(), 1);
  EXPECT_EQ(startup.getPathData(), nullptr);
  env.removeToolkit(startup.robotId());
}
