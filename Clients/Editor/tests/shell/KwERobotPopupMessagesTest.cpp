// A robot's pop-up messages reach the user: a question that a plain
// robot's server pops up on its clients, once the editor has logged in to
// it, is shown with the server's buttons; the button the user clicks goes
// back to the server, and the server's close closes the box with its
// reason.  A robot that pops up thousands at once gets a few boxes at a
// time, the rest in turn as the robot closes them.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KwETestSupport.h"
#include "KwETestPopupServer.h"
#include "KwEToolkitInitializer.h"
#include "RyQEnv.h"
#include "RyQMessageBox.h"
#include "RyQMessageMgr.h"
#include "RyQPushButton.h"
#include "RyQRobotToolkit.h"
#include "RyQTestMessageBoxes.h"
#include "RyQTestRobotServer.h"
#include "RyQTestWarnings.h"

TEST(KwERobotPopupMessages, APlainRobotsQuestionIsShownAnsweredAndClosedByTheRobot)
{
  RyQTestRobotServer robot({{1000, 1000}});
  KwETestPopupServer popups(robot.base());
  ASSERT_TRUE(robot.start());

  KwEToolkitInitializer initializer;
  const int robotId = initializer.connectToServer(
      RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", robot.port(), "Kara"));
  ASSERT_NE(robotId, 0);
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  ASSERT_NE(toolkit, nullptr);
  ASSERT_FALSE(toolkit->isCentralServer());
  RyQMessageMgr *messages = toolkit->getMessageMgr();
  ASSERT_NE(messages, nullptr);
  ASSERT_TRUE(kweWaitFor([&popups] { return popups.isListened(); }));

  popups.popUp(42, "Dock me?", {"Yes", "No"});
  QPointer<RyQMessageBox> box;
  ASSERT_TRUE(kweWaitFor([&] {
    box = messages->findMessageBox(42);
    return box && box->isVisible();
  }));
  EXPECT_EQ(box->text(), "Dock me?");
  EXPECT_EQ(box->buttonText(0), "Yes");
  EXPECT_EQ(box->buttonText(1), "No");
  EXPECT_TRUE(box->buttonText(2).isNull());

  // The answer goes to the robot; the box waits for the robot to close it.
  ASSERT_NE(box->button(1), nullptr);
  box->button(1)->click();
  ASSERT_TRUE(kweWaitFor([&popups] { return !popups.clicks().empty(); }));
  EXPECT_EQ(popups.clicks(), std::vector<std::string>{"42:1"});
  EXPECT_TRUE(box->isVisible());

  popups.close(42, "Staying where I am.");
  ASSERT_TRUE(kweWaitFor([&box] { return box && box->text() == "Staying where I am."; }));
  EXPECT_EQ(messages->findMessageBox(42), nullptr);
  EXPECT_TRUE(kweWaitFor([&box] { return box.isNull() || !box->isVisible(); }));

  QPointer<RyQRobotToolkit> guard(toolkit);
  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  RyQEnv::getIt()->removeToolkit(robotId);
  delete guard.data();
  robot.stop();
}

namespace {

/// How the flood ends.
enum class End
{
  ROBOT_CLOSES_ALL,
  ROBOT_GOES_AWAY,
  EDITOR_LETS_GO,
};

} // namespace

class KwERobotPopupFloodTest : public ::testing::TestWithParam<End>
{
};

TEST_P(KwERobotPopupFloodTest, AFewBoxesAtATimeEveryAnswerReachesTheRobotAndNoBoxIsLeft)
{
  RyQTestRobotServer robot({{1000, 1000}});
  KwETestPopupServer popups(robot.base());
  popups.closeWhenAnswered("Thank you.");
  ASSERT_TRUE(robot.start());
  RyQTestWarnings warnings;

  KwEToolkitInitializer initializer;
  const int robotId = initializer.connectToServer(
      RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", robot.port(), "Kara"));
  ASSERT_NE(robotId, 0);
  QPointer<RyQRobotToolkit> toolkit = RyQEnv::getIt()->getToolkit(robotId);
  ASSERT_FALSE(toolkit.isNull());
  QPointer<RyQMessageMgr> messages = toolkit->getMessageMgr();
  ASSERT_FALSE(messages.isNull());
  ASSERT_TRUE(kweWaitFor([&popups] { return popups.isListened(); }));

  // A burst of pop-ups, one OK button each.
  const int flood = 2000;
  for (int id = 1; id <= flood; ++id)
    popups.popUp(static_cast<uint32_t>(id), "Proceed?", {});
  ASSERT_TRUE(kweWaitFor([&] { return messages->getMessageCount() == flood; }))
      << messages->getMessageCount();
  EXPECT_EQ(ryqMessageBoxes().size(), RyQMessageMgr::MAX_OPEN_BOXES);
  EXPECT_EQ(messages->getWaitingMessageCount(), flood - RyQMessageMgr::MAX_OPEN_BOXES);

  // The person answers the boxes as they come: each answer reaches the
  // robot, which closes the box; the next message takes its place.
  std::vector<std::string> answered;
  for (uint32_t id = 1; id <= 5; ++id)
  {
    SCOPED_TRACE(id);
    QPointer<RyQMessageBox> box;
    ASSERT_TRUE(kweWaitFor([&] {
      ryqEndClosingBoxes();
      box = messages->findMessageBox(id);
      return box && box->isVisible();
    }));
    EXPECT_LE(ryqMessageBoxes().size(), RyQMessageMgr::MAX_OPEN_BOXES);
    box->button(0)->click();
    answered.push_back(std::to_string(id) + ":0");
    ASSERT_TRUE(kweWaitFor([&] { return box && box->text() == "Thank you."; }));
  }
  EXPECT_EQ(popups.clicks(), answered);

  switch (GetParam())
  {
  case End::ROBOT_CLOSES_ALL:
    for (int id = 6; id <= flood; ++id)
      popups.close(static_cast<uint32_t>(id), "No longer needed.");
    ASSERT_TRUE(kweWaitFor([&] { return messages->getMessageCount() == 0; }))
        << messages->getMessageCount();
    break;
  case End::ROBOT_GOES_AWAY:
    robot.stop();
    ASSERT_TRUE(kweWaitFor([&] { return toolkit.isNull() || !toolkit->isConnected(); }));
    [[fallthrough]];
  case End::EDITOR_LETS_GO:
    if (toolkit)
    {
      toolkit->startNonBlockingShutdown();
      toolkit->finishNonBlockingShutdown();
      RyQEnv::getIt()->removeToolkit(robotId);
      delete toolkit.data();
    }
    break;
  }
  EXPECT_TRUE(kweWaitFor([] {
    ryqEndClosingBoxes();
    return ryqMessageBoxes().isEmpty();
  })) << ryqMessageBoxes().size() << " boxes left";
  EXPECT_EQ(popups.clicks(), answered);
  EXPECT_FALSE(warnings.hasWarningStartingWith("ASSERT"));

  if (toolkit)
  {
    toolkit->startNonBlockingShutdown();
    toolkit->finishNonBlockingShutdown();
    RyQEnv::getIt()->removeToolkit(robotId);
    delete toolkit.data();
  }
  robot.stop();
}

INSTANTIATE_TEST_SUITE_P(Ends, KwERobotPopupFloodTest,
                         ::testing::Values(End::ROBOT_CLOSES_ALL, End::ROBOT_GOES_AWAY,
                                           End::EDITOR_LETS_GO));
