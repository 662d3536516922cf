// A robot's pop-up messages reach the user: a question that a plain
// robot's server pops up on its clients, once the editor has logged in to
// it, is shown with the server's buttons; the button the user clicks goes
// back to the server, and the server's close closes the box with its
// reason.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KwETestSupport.h"
#include "KwEToolkitInitializer.h"
#include "RyFunctor.h"
#include "RyQEnv.h"
#include "RyQMessageBox.h"
#include "RyQMessageMgr.h"
#include "RyQPushButton.h"
#include "RyQRobotToolkit.h"
#include "RyQTestRobotServer.h"

namespace {

/// The robot's pop-ups: "popupCreate" and "popupClose" go out to the
/// clients that asked for them, "popupClicked" answers are kept.
class PopupServer
{
public:
  explicit PopupServer(RyServerBase &server) : myServer(server)
  {
    server.addData("popupCreate", "pops a message up", &myIgnoreCB, "none", "message", "Robot");
    server.addData("popupClose", "closes a message", &myIgnoreCB, "none", "reason", "Robot");
    server.addData("popupClicked", "a button of a message", &myClickedCB, "id, button", "none",
                   "Robot");
  }
  /// Whether a client listens for pop-ups.
  bool isListened()
  {
    return myServer.getFrequency(myServer.findCommandFromName("popupCreate")) == -1 &&
           myServer.getFrequency(myServer.findCommandFromName("popupClose")) == -1;
  }
  void popUp(uint32_t id, const char *text, std::vector<const char *> buttons)
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString("");
    packet.writeString("Dock");
    packet.writeString(text);
    packet.writeInt8(4);
    buttons.resize(3, "");
    for (const char *button : buttons)
      packet.writeString(button);
    packet.writeInt8(0);
    packet.writeInt8(1);
    myServer.broadcastPacketTcp(&packet, "popupCreate");
  }
  void close(uint32_t id, const char *reason)
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString(reason);
    myServer.broadcastPacketTcp(&packet, "popupClose");
  }
  std::vector<std::string> clicks()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myClicks;
  }

private:
  void ignore(RyServerClient *, RyNetPacket *) {}
  void clicked(RyServerClient *, RyNetPacket *packet)
  {
    const uint32_t id = packet->readUInt32();
    const int button = packet->readInt8();
    std::lock_guard<std::mutex> guard(myMutex);
    myClicks.push_back(std::to_string(id) + ":" + std::to_string(button));
  }

  RyServerBase &myServer;
  RyFunctor2C<PopupServer, RyServerClient *, RyNetPacket *> myIgnoreCB{this,
                                                                       &PopupServer::ignore};
  RyFunctor2C<PopupServer, RyServerClient *, RyNetPacket *> myClickedCB{this,
                                                                        &PopupServer::clicked};
  std::mutex myMutex;
  std::vector<std::string> myClicks;
};

} // namespace

TEST(KwERobotPopupMessages, APlainRobotsQuestionIsShownAnsweredAndClosedByTheRobot)
{
  RyQTestRobotServer robot({{1000, 1000}});
  PopupServer popups(robot.base());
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
