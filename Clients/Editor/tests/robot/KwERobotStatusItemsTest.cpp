// The main window's robot status items with a robot driven by our own
// server on 127.0.0.1: the status bar shows the map the robot is making
// (started with the robot tools' Start Scan), a start the robot refused,
// and what the arrow keys drive; the robot connection item tells what
// the robot's download status says.

#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <memory>

#include "KwEActionsRobotTools.h"
#include "KwEClientRobotToolkit.h"
#include "KwEMapEditSupport.h"
#include "KwEPaneMap.h"
#include "KwERobotServerTest.h"
#include "KwEStatusArrowKeys.h"
#include "KwEStatusMapping.h"
#include "KwEStatusRobotConnection.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyNetPacket.h"
#include "RyServerHandlerConfig.h"
#include "RyQAction.h"
#include "RyQArrowKeys.h"
#include "RyQGlobal.h"
#include "RyQInputTextDialog.h"
#include "RyQLineEdit.h"
#include "RyQMessageBox.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"
#include "RyQTestRobotServer.h"

namespace {

/// The robot of these tests, taking two steps.
std::unique_ptr<RyQTestRobotServer> makeServer()
{
  return std::make_unique<RyQTestRobotServer>(
      std::vector<RyQTestRobotServer::Waypoint>{{3000, 3000}, {3100, 3000}});
}

class KwERobotStatusItemsTest : public KwERobotServerTest
{
protected:
  void SetUp() override
  {
    KwERobotServerTest::SetUp();
    if (HasFatalFailure())
      return;
    auto server = makeServer();
    server->offerCustomCommandsAndMapping();
    connectRobot(std::move(server));
    if (HasFatalFailure())
      return;
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      myBoxes << box->text();
      return 0;
    });
  }
  void TearDown() override
  {
    RyQMessageBox::setAnswerHook({});
    RyQInputTextDialog::setAnswerHook({});
    RyQEnv::getIt()->setCurrentRobotId(RyQ::NULL_ROBOT_ID);
    settle();
    disconnectRobot();
    KwERobotServerTest::TearDown();
  }
  /// Starts a map of that name as the user does, with the Start Scan entry.
  void startScan(KwEActionsRobotTools &tools, const QString &name)
  {
    RyQInputTextDialog::setAnswerHook([name](RyQInputTextDialog *dialog) {
      dialog->lineEdit()->setText(name);
      return true;
    });
    tools.getStartMappingAction()->trigger();
  }

  QStringList myBoxes;
};

/// A robot whose server has a configuration, and tells its clients when
/// it changed ("configUpdated").
class KwERobotDownloadStatusTest : public KwERobotServerTest
{
protected:
  void SetUp() override
  {
    KwERobotServerTest::SetUp();
    if (HasFatalFailure())
      return;
    auto server = makeServer();
    myConfig.addParam(RyConfigArg("Map", myMapName, "the map the robot runs on",
                                  sizeof(myMapName)),
                      "Files", 0);
    myConfigHandler = std::make_unique<RyServerHandlerConfig>(&server->base(), &myConfig);
    server->base().addData("configUpdated", "the configuration changed", &myNothingCB, "none",
                           "none");
    connectRobot(std::move(server));
  }
  void TearDown() override
  {
    settle();
    disconnectRobot();
    KwERobotServerTest::TearDown();
  }
  static void nothing(RyServerClient *, RyNetPacket *) {}

  char myMapName[64] = "lab.map";
  RyConfig myConfig;
  RyGlobalFunctor2<RyServerClient *, RyNetPacket *> myNothingCB{&nothing};
  std::unique_ptr<RyServerHandlerConfig> myConfigHandler;
};

} // namespace

TEST_F(KwERobotDownloadStatusTest, TheRobotsDownloadNoticesShowInTheStatusBar)
{
  auto *item = qobject_cast<KwEStatusRobotConnection *>(myMain->getStatusItem(5));
  ASSERT_NE(item, nullptr);
  const QString robot = myToolkit->getRobotName();
  ASSERT_TRUE(kweWaitFor([&] { return item->isVisible(); }));
  EXPECT_FALSE(item->toolTip().contains("Configuration")) << "nothing told yet";

  // The robot's configuration changes: the user is told, and told when
  // the new one has come.
  QStringList messages;
  QObject::connect(myMain->statusBar(), &QStatusBar::messageChanged,
                   [&messages](const QString &message) {
                     if (!message.isEmpty())
                       messages << message;
                   });
  RyNetPacket changed;
  myServer->base().broadcastPacketTcp(&changed, "configUpdated");
  ASSERT_TRUE(kweWaitFor([&] {
    return messages.size() >= 2 && messages.last().endsWith(" - Configuration download complete");
  })) << messages.join("|").toStdString();
  EXPECT_TRUE(messages.at(messages.size() - 2).endsWith(" - Configuration updated"));
  for (const QString &message : messages)
    EXPECT_TRUE(message.startsWith(robot + ": ")) << message.toStdString();
  // The item's tip keeps the last line under the robot's name.
  EXPECT_TRUE(item->toolTip().contains("Configuration download complete"))
      << item->toolTip().toStdString();
  EXPECT_LT(item->toolTip().indexOf(robot.toHtmlEscaped()),
            item->toolTip().indexOf("Configuration download"));
  EXPECT_EQ(myMain->statusBar()->currentMessage(), messages.last());
}

TEST_F(KwERobotStatusItemsTest, TheStatusBarShowsTheMapBeingMadeAndARefusedStart)
{
  auto *mapping = qobject_cast<KwEStatusMapping *>(myMain->getStatusItem(0));
  ASSERT_NE(mapping, nullptr);
  EXPECT_FALSE(mapping->isVisible());
  // The item follows the current robot.
  RyQEnv::getIt()->setCurrentRobotId(RyQ::NULL_ROBOT_ID);
  EXPECT_EQ(mapping->robotId(), RyQ::NULL_ROBOT_ID);
  RyQEnv::getIt()->setCurrentRobotId(myRobotId);
  EXPECT_EQ(mapping->robotId(), myRobotId);
  EXPECT_FALSE(mapping->isVisible());

  QObject owner;
  KwEActionsRobotTools tools(myRobotId, myMain.get(), &owner);
  tools.setRobotId(myRobotId);
  startScan(tools, "Lab <b>2</b>");
  EXPECT_TRUE(received("mappingStart(Lab <b>2</b>)"));
  ASSERT_TRUE(kweWaitFor([&] { return mapping->isVisible(); }));
  // The server's name is shown as it is, never as markup.
  EXPECT_EQ(mapping->text(), " Creating Map: Lab <b>2</b> ");
  EXPECT_TRUE(myBoxes.isEmpty());

  // While the map is made, Start Scan is not offered.
  EXPECT_FALSE(tools.getStartMappingAction()->isEnabled());
  // A second start (from another user, say) is refused by the robot: the
  // user is told once, in the status bar and in a box.
  RyQRobotCommander::getIt(myRobotId)->sendCommand(RyQRobotCommander::START_MAPPING,
                                                   QString("Hall"));
  EXPECT_TRUE(received("mappingStart(Hall)"));
  ASSERT_TRUE(kweWaitFor([&] { return !myBoxes.isEmpty(); }));
  settle();
  EXPECT_EQ(myBoxes, QStringList({"A mapping operation is already in progress."}));
  EXPECT_EQ(myMain->statusBar()->currentMessage(),
            "Start Mapping Error: A mapping operation is already in progress.");
  EXPECT_EQ(mapping->text(), " Creating Map: Lab <b>2</b> ");

  // Stopping ends the map: the item goes.
  RyQRobotCommander::getIt(myRobotId)->sendCommand(RyQRobotCommander::STOP_MAPPING);
  EXPECT_TRUE(received("mappingEnd()"));
  EXPECT_TRUE(kweWaitFor([&] { return !mapping->isVisible(); }));
  EXPECT_EQ(myBoxes.size(), 1);

  // Without a current robot the item has nothing to tell.
  RyQEnv::getIt()->setCurrentRobotId(RyQ::NULL_ROBOT_ID);
  EXPECT_EQ(mapping->robotId(), RyQ::NULL_ROBOT_ID);
  EXPECT_FALSE(mapping->isVisible());
}

TEST_F(KwERobotStatusItemsTest, TheArrowKeyItemShowsWhatTheKeysDrive)
{
  auto *arrows = qobject_cast<KwEStatusArrowKeys *>(myMain->getStatusItem(1));
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->shownMode(), RyQArrowKeys::getIt()->getCurrentMode());
  // The map view has registered for the keys: they pan the map.
  RyQArrowKeys::getIt()->setCurrentMode(KwEPaneMap::ARROW_KEY_MODE, false);
  EXPECT_EQ(arrows->shownMode(), KwEPaneMap::ARROW_KEY_MODE);
  EXPECT_EQ(KwEStatusArrowKeys::pixmapName(KwEPaneMap::ARROW_KEY_MODE), "arrow_mode_map.png");

  RyQEnv::getIt()->setCurrentRobotId(RyQ::NULL_ROBOT_ID);
  EXPECT_FALSE(arrows->isEnabled());
  RyQEnv::getIt()->setCurrentRobotId(myRobotId);
  EXPECT_TRUE(arrows->isEnabled());
  RyQArrowKeys::getIt()->setCurrentMode(0, false);
  EXPECT_EQ(arrows->shownMode(), 0);
  EXPECT_EQ(KwEStatusArrowKeys::pixmapName(0), "arrow_mode_none.png");
  RyQEnv::getIt()->setCurrentRobotId(RyQ::NULL_ROBOT_ID);
  EXPECT_FALSE(arrows->isEnabled());
}
