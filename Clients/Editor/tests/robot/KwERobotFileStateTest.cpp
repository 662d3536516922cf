// What the editor lets the user do with a map according to where it comes
// from: "Save on Robot" only for a map that has a file and can be saved now
// (not a new map never saved, not a robot's map while the robot is changing
// its map), and the warning, once a robot's map has been read, that the
// robot runs on its central server's map.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "KwEActionsFile.h"
#include "KwEActionsRoute.h"
#include "KwEEditMapWindow.h"
#include "KwEFileFormats.h"
#include "KwEFileTransferUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEMenuFile.h"
#include "KwETestSupport.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyQAction.h"
#include "RyQEnv.h"
#include "RyQFakeConfigData.h"
#include "RyQMapData.h"
#include "RyQStatusToolkit.h"
#include "RyQTestWarnings.h"

namespace
{

class StateMainWindow : public KwEMainWindow
{
public:
  StateMainWindow() { init(); }
};

/// A robot configuration whose user copy the test fills.
class UserConfigData : public RyQFakeConfigData
{
public:
  explicit UserConfigData(int robotId) : RyQFakeConfigData(robotId)
  {
    std::memset(myMapName, 0, sizeof(myMapName));
  }
  RyConfig *config(int type) override
  {
    return type == USER_CONFIG ? &myUser : RyQFakeConfigData::config(type);
  }
  /// A section "Files" whose parameter "Map" names the map.
  void nameMap(const char *mapName)
  {
    std::strncpy(myMapName, mapName, sizeof(myMapName) - 1);
    myUser.addParam(RyConfigArg("Map", myMapName, "the map the robot runs on", sizeof(myMapName)),
                    "Files", 0);
  }
  /// A section of another name only.
  void nameOtherSection()
  {
    myUser.addParam(RyConfigArg("Name", myMapName, "the robot's name", sizeof(myMapName)),
                    "Identity", 0);
  }
  /// A section "Files" without the parameter "Map".
  void nameFilesWithoutMap()
  {
    myUser.addParam(RyConfigArg("Dir", myMapName, "the robot's folder", sizeof(myMapName)),
                    "Files", 0);
  }
  /// A section "Files" whose parameter "Map" is a number.
  void nameMapAsNumber()
  {
    myUser.addParam(RyConfigArg("Map", &myNumber, "the map the robot runs on", 0, 100), "Files",
                    0);
  }

  RyConfig myUser;
  char myMapName[256];
  int myNumber = 7;
};

/// A robot with a status subject, reached directly or through a central
/// server whose configuration it then also offers.
class FileRobot : public RyQStatusToolkit
{
public:
  FileRobot(int robotId, const QString &name) : RyQStatusToolkit(robotId, name) {}
  int getParentRobotId() override { return myParentId; }
  RyQConfigData *getServerConfigData() override { return myServerConfig.data(); }

  int myParentId = 0;
  QPointer<RyQConfigData> myServerConfig;
};

class KwERobotFileStateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    myMain = std::make_unique<StateMainWindow>();
    myMain->resize(900, 700);
    myMain->show();
    auto *transfers = qobject_cast<KwEFileTransferUserPrefs *>(myMain->fileTransferUserPrefs(0));
    ASSERT_NE(transfers, nullptr);
    transfers->setTempPathName(myDir.filePath("copies"));
    ASSERT_TRUE(QDir().mkpath(myDir.filePath("copies")));
  }

  void TearDown() override
  {
    if (myMain)
    {
      for (QWidget *window : myMain->findChildren<KwEEditWindow *>())
        delete window;
      myMain.reset();
    }
    myRobots.clear();
    myConfigs.clear();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  FileRobot *addRobot(const QString &name)
  {
    myRobots.push_back(
        std::make_unique<FileRobot>(RyQEnv::getIt()->getNextRobotId(), name));
    FileRobot *robot = myRobots.back().get();
    RyQRobotToolkit::setIt(robot);
    robot->makeStatus();
    return robot;
  }

  UserConfigData *addConfig(int robotId)
  {
    myConfigs.push_back(std::make_unique<UserConfigData>(robotId));
    return myConfigs.back().get();
  }

  QAction *saveOnRobot()
  {
    QMenu *menu = myMain->getMenu(0);
    if (menu == nullptr)
      return nullptr;
    for (QAction *action : menu->actions())
      if (action->text() == "Save on Ro&bot")
        return action;
    return nullptr;
  }

  /// Waits until the active window shows its map, read and built.
  KwEEditMapWindow *waitForMap()
  {
    auto *window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    if (window == nullptr)
      return nullptr;
    const bool isRead = kweWaitFor([window] {
      return window->mapData() != nullptr && window->mapData()->isInitialized() &&
             window->canDraw();
    });
    QCoreApplication::processEvents();
    return isRead ? window : nullptr;
  }

  /// Opens maps/small.map of the robot from a local copy, as a download
  /// does.
  KwEEditMapWindow *openRobotMap(const QString &robotName)
  {
    const QString local = myDir.filePath(QString("copies/%1_small.map").arg(++myCopies));
    if (!kweWriteSmallMap(local, "Kitchen"))
      return nullptr;
    myMain->addRemoteEditWindow(robotName, "maps/small.map", local);
    return waitForMap();
  }

  QTemporaryDir myDir;
  std::unique_ptr<StateMainWindow> myMain;
  std::vector<std::unique_ptr<FileRobot>> myRobots;
  std::vector<std::unique_ptr<UserConfigData>> myConfigs;
  KwEBoxAnswers myBoxes;
  int myCopies = 0;
};

} // namespace

// "Save on Robot" sends the window's file: a new map has none until it is
// saved, and a robot's map cannot be saved while the robot changes its map.
TEST_F(KwERobotFileStateTest, SaveOnRobotNeedsAFileThatCanBeSavedNow)
{
  QAction *action = saveOnRobot();
  ASSERT_NE(action, nullptr);
  auto *fileActions = qobject_cast<KwEActionsFile *>(myMain->getActionSet(0));
  ASSERT_NE(fileActions, nullptr);
  EXPECT_FALSE(action->isEnabled()) << "no window";

  // A new map: first saved here, under a name.
  myMain->addNewEditWindow();
  KwEEditMapWindow *fresh = waitForMap();
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(fresh->isNewFile());
  EXPECT_TRUE(fresh->canSave());
  EXPECT_FALSE(action->isEnabled()) << "a new map never saved";
  ASSERT_TRUE(fresh->saveAsAndWait(myDir.filePath("fresh.map"), "", "",
                                   KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, "")));
  EXPECT_FALSE(fresh->isNewFile());
  EXPECT_TRUE(action->isEnabled()) << "saved: it has a file now";

  // A robot's map while the robot changes its map, and afterwards.
  FileRobot *robot = addRobot("robot1");
  KwEEditMapWindow *window = openRobotMap("robot1");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->getRobotId(), robot->robotId());
  EXPECT_TRUE(window->canSave());
  EXPECT_TRUE(action->isEnabled());
  EXPECT_TRUE(fileActions->getSaveAction()->isEnabled());
  for (const bool isChanging : {true, false, true})
  {
    SCOPED_TRACE(isChanging);
    robot->myStatus->setMapChangeInProgress(isChanging);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->canSave(), !isChanging);
    EXPECT_EQ(action->isEnabled(), !isChanging);
    EXPECT_EQ(fileActions->getSaveAction()->isEnabled(), !isChanging);
  }

  // Back in the saved map, which has no robot: the robot's change does not
  // concern it.
  myMain->getWorkspace()->setActiveSubWindow(
      qobject_cast<QMdiSubWindow *>(fresh->parentWidget()));
  EXPECT_TRUE(fresh->canSave());
  EXPECT_TRUE(action->isEnabled());
}

// A map saved on a robot follows that robot from the moment it takes the
// robot's file as its own (Save on Robot writes the new copy, then
// uploads it): while that robot changes its map the window cannot be
// saved; the robot it came from, if any, no longer counts.
TEST_F(KwERobotFileStateTest, AMapSavedOnARobotFollowsThatRobotsMapChanges)
{
  struct Case
  {
    const char *name;
    bool isFromRobot; // from robot1's copy, else a local file
  };
  auto *fileActions = qobject_cast<KwEActionsFile *>(myMain->getActionSet(0));
  ASSERT_NE(fileActions, nullptr);
  FileRobot *robot1 = addRobot("robot1");
  FileRobot *robot2 = addRobot("robot2");
  int number = 0;
  for (const Case c : {Case{"a local map", false}, Case{"robot1's map", true}})
  {
    SCOPED_TRACE(c.name);
    KwEEditMapWindow *window = nullptr;
    if (c.isFromRobot)
    {
      window = openRobotMap("robot1");
    }
    else
    {
      const QString local = myDir.filePath("local.map");
      ASSERT_TRUE(kweWriteSmallMap(local, "Kitchen"));
      myMain->addEditWindow(local);
      window = waitForMap();
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getRobotId(), c.isFromRobot ? robot1->robotId() : 0);

    // Save on Robot's local write: the new copy recorded as robot2's file,
    // then written under its name.
    const QString copy = myDir.filePath(QString("copies/%1_office.map").arg(++number));
    myMain->recordRemoteFile("robot2", "maps/office.map", copy);
    ASSERT_TRUE(window->saveAsAndWait(copy, "robot2", "maps/office.map",
                                      KwEFileFormats::getIt()->addFilter(KwEFileFormats::MAP, "")));
    EXPECT_EQ(window->getFilePathName(), copy);
    // Nothing asks the window for its robot first: it follows robot2 on
    // its own.
    for (const bool isChanging : {true, false})
    {
      SCOPED_TRACE(isChanging);
      robot2->myStatus->setMapChangeInProgress(isChanging);
      robot1->myStatus->setMapChangeInProgress(!isChanging);
      QCoreApplication::sendPostedEvents();
      EXPECT_EQ(window->canSave(), !isChanging);
      EXPECT_EQ(fileActions->getSaveAction()->isEnabled(), !isChanging);
    }
    EXPECT_EQ(window->getRobotId(), robot2->robotId());
    robot1->myStatus->setMapChangeInProgress(false);
    QCoreApplication::sendPostedEvents();
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, 0);
  }
}

// A robot of a central server whose own configuration has no section
// "Files" runs on the server's map: opening that map says so once it is
// read.  A robot with a map of its own, or one that runs another map, is
// not warned about.
TEST_F(KwERobotFileStateTest, ARobotRunningItsCentralServersMapIsWarnedAbout)
{
  struct Case
  {
    const char *what;
    bool isSubRobot;
    // The map the robot's own "Files" names; null: no such section,
    // "-": the section without "Map", "#": "Map" is a number.
    const char *ownMap;
    const char *serverMap; // the map the server's configuration names
    bool isWarned;
  };
  const Case cases[] = {
      {"server's map", true, nullptr, "maps/small.map", true},
      {"own map of a server's robot", true, "maps/small.map", "maps/other.map", false},
      {"own map of a robot", false, "maps/small.map", nullptr, false},
      {"the server runs another map", true, nullptr, "maps/other.map", false},
      {"a robot naming no map at all", false, nullptr, nullptr, false},
      {"a section of files without the map", true, "-", "maps/small.map", false},
      {"a map that is a number", true, "#", "maps/small.map", false},
  };
  auto *routes = qobject_cast<KwEActionsRoute *>(myMain->getActionSet(7));
  ASSERT_NE(routes, nullptr);
  int number = 0;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    // A robot of its own each time: the editor keeps what it learnt of a
    // robot's configuration by the robot's name.
    const QString name = QString("robot%1").arg(++number);
    FileRobot *robot = addRobot(name);
    UserConfigData *own = addConfig(robot->robotId());
    if (c.ownMap == nullptr)
      own->nameOtherSection();
    else if (QByteArray(c.ownMap) == "-")
      own->nameFilesWithoutMap();
    else if (QByteArray(c.ownMap) == "#")
      own->nameMapAsNumber();
    else
      own->nameMap(c.ownMap);
    robot->myConfigData = own;
    if (c.isSubRobot)
    {
      robot->myParentId = robot->robotId() + 1000;
      UserConfigData *server = addConfig(robot->myParentId);
      if (c.serverMap != nullptr)
        server->nameMap(c.serverMap);
      robot->myServerConfig = server;
    }

    myBoxes.texts.clear();
    RyQTestWarnings warnings;
    QPointer<KwEEditMapWindow> window = openRobotMap(name);
    ASSERT_FALSE(window.isNull());
    // What a robot's configuration holds is the robot's affair: none of it
    // is a fault of the editor.
    EXPECT_EQ(warnings.assertLines(), "");
    const QString warning = QString("Robot %1 is using the central server's map.  If you edit "
                                    "this copy of its map file, it may result in unexpected "
                                    "behavior.")
                                .arg(name);
    EXPECT_EQ(myBoxes.texts, c.isWarned ? QStringList({warning}) : QStringList());

    // The route actions follow the window whose map was read; a robot's
    // map offers the robot pane.
    EXPECT_TRUE(routes->getShowMiniScoutviewAction()->isEnabled());
    routes->setEditWindow(nullptr);
    EXPECT_FALSE(routes->getShowMiniScoutviewAction()->isEnabled());
    routes->setEditWindow(window);
    EXPECT_TRUE(routes->getShowMiniScoutviewAction()->isEnabled());

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
  }
}
