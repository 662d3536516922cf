// A robot's names reach the program's log escaped: its name as a central
// server lists it (every line of its toolkit and its connection starts with
// it), the name of its camera and of the map it runs on. Over our own
// server on 127.0.0.1, with the toolkit's Qt messages routed to the
// library's log as the program routes them.

#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <string>

#include "../../../robotlib/tests/common/PeerTextCheck.h"
#include "RyQCameraCollectionData.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQLogLines.h"
#include "RyQMessageHandler.h"
#include "RyQTestEnv.h"
#include "RyQTestRobotServer.h"
#include "RyQWaitFor.h"

TEST(RyQPeerTextLive, ARobotsNamesStandInTheLogEscaped)
{
  // A robot id of its own for each text: a robot's log prefix is kept by
  // its id for the whole run.
  int robotId = 9300;
  for (const peertext::Text &t : peertext::texts())
  {
    SCOPED_TRACE(t.what);
    const std::string text = std::string(peertext::MARK) + t.body;
    RyQTestEnv env;
    // The log is set up as the program sets it up (its first use does),
    // then caught, with Qt's messages routed to it.
    env.getLogUserPrefs();
    qInstallMessageHandler(&RyQ::qtMessageHandler);
    RyLogLines log(RyLog::Verbose);
    RyQTestRobotServer robot({{0, 0}, {100, 0}});
    robot.setCameraName(text);
    robot.offerRobotActions(text, false);
    ASSERT_TRUE(robot.start());
    // The name a central server would list the robot by.
    QPointer<RyQClientRobotToolkit> toolkit = new RyQClientRobotToolkit(
      ++robotId, RyQUserInfo("ann", ""),
      RyQRobotServerInfo("127.0.0.1", robot.port(), QString::fromUtf8(text.c_str())));
    toolkit->getClientRobotUserPrefs()->setRetryConnect(false);
    RyQRobotToolkit::setIt(toolkit);
    toolkit->init();
    ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }));
    toolkit->setStartupComplete();
    RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
    ASSERT_NE(cameras, nullptr);
    EXPECT_TRUE(ryqWaitFor([&] { return cameras->isInitialized(); }));
    toolkit->startNonBlockingShutdown();
    toolkit->finishNonBlockingShutdown();
    delete toolkit.data();
    robot.stop();
    ryqDeliverPostedEvents();
    // Where the toolkit held a name as text, bytes that are no UTF-8 became
    // replacement characters; a server's name is kept in Latin-1.
    const QString asText = QString::fromUtf8(t.body.c_str());
    peertext::expectShownEscaped(RyLogLines::all(), {t.body, asText.toUtf8().toStdString(),
                                                     asText.toLatin1().toStdString()});
  }
}
