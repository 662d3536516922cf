// The message-of-the-day dialog of a robot reached over the network: where
// our server on 127.0.0.1 offers "setMOTD" the dialog opens editable, OK
// sends the edit and closes once the server confirms; where it does not,
// the message is shown read-only.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTextEdit>
#include <memory>
#include <mutex>
#include <string>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyQLiveToolkit.h"
#include "RyQMessageMgr.h"
#include "RyQMessageOfTheDayDialog.h"
#include "RyQPushButton.h"
#include "RyQRobotCommander.h"
#include "RyQTestEnv.h"
#include "RyQTestRobotServer.h"
#include "RyQWaitFor.h"
#include "RyServerClient.h"
#include "RyTime.h"

namespace {

/// The server's message of the day, read with "getMOTD" and, when offered,
/// set with "setMOTD" (answered with 0).
class Motd
{
public:
  Motd() : myGetCB(this, &Motd::get), mySetCB(this, &Motd::set) {}
  void offer(RyServerBase &server, bool isSettable)
  {
    server.addData("getMOTD", "the message of the day", &myGetCB, "none",
                   "string: text; uint32: changed; uint32: now", "RobotInfo");
    if (isSettable)
      server.addData("setMOTD", "sets the message of the day", &mySetCB, "string: text",
                     "byte: 0 when saved", "RobotInfo");
  }
  std::string text()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myText;
  }

private:
  void get(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString(text().c_str());
    const uint32_t now = static_cast<uint32_t>(time(nullptr));
    reply.writeUInt32(now - 60);
    reply.writeUInt32(now);
    client->sendPacketTcp(&reply);
  }
  void set(RyServerClient *client, RyNetPacket *packet)
  {
    char buf[512];
    packet->bufToStr(buf, sizeof(buf));
    {
      std::lock_guard<std::mutex> guard(myMutex);
      myText = buf;
    }
    RyNetPacket reply;
    reply.writeInt8(0);
    client->sendPacketTcp(&reply);
  }

  std::mutex myMutex;
  std::string myText = "Welcome to the lab";
  RyFunctor2C<Motd, RyServerClient *, RyNetPacket *> myGetCB;
  RyFunctor2C<Motd, RyServerClient *, RyNetPacket *> mySetCB;
};

class MotdLiveTest : public ::testing::TestWithParam<bool>
{
};

} // namespace

TEST_P(MotdLiveTest, TheDialogIsEditableWhereTheServerOffersSetMOTD)
{
  const bool isSettable = GetParam();
  RyQTestEnv env;
  RyQTestRobotServer robot({{0, 0}, {100, 0}});
  Motd motd;
  motd.offer(robot.base(), isSettable);
  ASSERT_TRUE(robot.start());
  QPointer<RyQLiveToolkit> toolkit = new RyQLiveToolkit(env.getNextRobotId(), robot.port());
  RyQRobotToolkit::setIt(toolkit);
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }));
  toolkit->setStartupComplete();
  // The message manager reads the server's message only once the program
  // has its main window; the dialog shows what the manager holds.
  RyQMessageMgr *messages = toolkit->getMessageMgr();
  ASSERT_NE(messages, nullptr);
  messages->setMessageOfTheDay(QStringLiteral("Welcome to the lab"));

  {
    RyQMessageOfTheDayDialog dialog(toolkit->robotId(), QStringLiteral("Editor"));
    dialog.show();
    EXPECT_EQ(dialog.textEdit()->toPlainText(), "Welcome to the lab");
    EXPECT_EQ(dialog.textEdit()->isReadOnly(), !isSettable);
    EXPECT_EQ(dialog.okButton()->isEnabled(), isSettable);
    if (isSettable)
    {
      dialog.textEdit()->setPlainText(QStringLiteral("Closed on Friday"));
      dialog.okButton()->click();
      EXPECT_TRUE(dialog.isSaving());
      ASSERT_TRUE(ryqWaitFor([&] { return !dialog.isVisible(); }));
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(motd.text(), "Closed on Friday");
      EXPECT_EQ(messages->getMessageOfTheDay(), "Closed on Friday");
    }
  }

  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
  robot.stop();
  ryqDeliverPostedEvents();
}

INSTANTIATE_TEST_SUITE_P(SetOrNot, MotdLiveTest, ::testing::Bool());
