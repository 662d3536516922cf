// The camera and joystick action sets: the reset action per camera, and
// the joystick actions following the joystick's connection and mode.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "RyJoyHandler.h"
#include "RyQAction.h"
#include "RyQActionPlusString.h"
#include "RyQActionsCamera.h"
#include "RyQActionsJoystick.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraJoystick.h"
#include "RyQCameraTestCommander.h"
#include "RyQJoystick.h"
#include "RyQRobotJoystick.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

using C = RyQRobotCommander;

class CameraActionsTest : public ::testing::Test
{
protected:
  CameraActionsTest()
  {
    myCameras = new RyQCameraCollectionData(3);
    myCameras->addCamera("front", "ptz", "Front <i>cam</i>", "");
    // Has no display name, so the texts for this camera must fall back on "rear".
    myCameras->addCamera("rear", "ptz", "", "");
    myToolkit = new RyQFakeToolkit(3);
    myToolkit->myCameraCollection = myCameras;
    RyQRobotToolkit::setIt(myToolkit);
    myCommander = new RyQCameraTestCommander(3);
    myToolkit->myCommander = myCommander;
  }
  ~CameraActionsTest() override
  {
    // The joystick is shared by the whole process. Its modes and its reader on this fixture's
    // folder must go here, or later tests would find them.
    RyQJoystick::getIt()->clearModes(true);
    RyQJoystick::getIt()->setJoyHandler(std::make_unique<RyJoyHandler>());
    // Unregisters robot 3 before its toolkit is deleted, so that a lookup cannot return a dead
    // one.
    myEnv.removeToolkit(3);
    delete myToolkit;
    delete myCommander;
    myCameras->destroy();
    // Runs deletions and calls still waiting in the event queue while the fixture's members exist.
    ryqDeliverPostedEvents();
  }
  /// A joystick on a fake device, connected or not.
  void setJoystick(bool isConnected)
  {
    auto reader = std::make_unique<RyJoyHandler>();
    const std::string prefix = myDir.filePath("js").toStdString();
    // Opening the file for writing creates it, and the temporary QFile closes it again at once.
    // The device counts as connected as long as "js0" exists.
    if (isConnected)
      QFile(myDir.filePath("js0")).open(QIODevice::WriteOnly);
    else
      QFile::remove(myDir.filePath("js0"));
    // Set before the handover, since the joystick owns the reader afterwards. The second prefix
    // ends in "jsold" and matches no file in this folder.
    reader->setDevicePaths(prefix, prefix + "old");
    RyQJoystick::getIt()->setJoyHandler(std::move(reader));
  }

  RyQTestEnv myEnv;
  QTemporaryDir myDir;
  QObject myParent;
  RyQCameraCollectionData *myCameras;
  RyQFakeToolkit *myToolkit;
  RyQCameraTestCommander *myCommander;
};

} // namespace

TEST_F(CameraActionsTest, EachCameraHasOneResetActionThatSendsTheReset)
{
  // The reset is offered for "front" alone; "rear" still gets an action below.
  myCommander->offerCamera("front", {C::RESET_CAMERA});
  RyQActionsCamera actions(3, &myParent, false);
  RyQActionPlusString *front = actions.getResetCameraAction("front");
  // Asking again with the same name returns the action made the first time. A second action would
  // send the reset twice for one camera.
  EXPECT_EQ(actions.getResetCameraAction("front"), front);
  RyQActionPlusString *rear = actions.getResetCameraAction("rear");
  EXPECT_NE(rear, front);
  // The key is the same for both cameras, so it cannot be used to tell their actions apart.
  EXPECT_EQ(front->key(), "/Reset");
  EXPECT_EQ(rear->key(), "/Reset");
  EXPECT_EQ(front->text(), "&Reset Front <i>cam</i>");
  EXPECT_TRUE(front->whatsThis().contains("reset Front &lt;i&gt;cam&lt;/i&gt; to its default"))
    << "the server's name is not markup";
  EXPECT_EQ(rear->text(), "&Reset rear") << "no display name: the camera's name";

  front->trigger();
  ASSERT_EQ(myCommander->mySent.size(), 1);
  // The command carries the camera's name "front", not the display name shown in the text.
  EXPECT_EQ(myCommander->mySent[0], (QVariantList{C::RESET_CAMERA, "front"}));

  // Another robot that offers no reset for a camera disables its action;
  // robot 0 changes nothing.
  RyQFakeToolkit other(4);
  other.myCameraCollection = myCameras;
  RyQCameraTestCommander otherCommander(4);
  other.myCommander = &otherCommander;
  // Has to be registered before setRobotId(4), which looks up the robot's commander. This one
  // offers no camera commands.
  RyQRobotToolkit::setIt(&other);
  actions.setRobotId(4);
  EXPECT_FALSE(front->isEnabled());
  actions.setRobotId(0);
  EXPECT_FALSE(front->isEnabled());
  actions.setRobotId(3);
  EXPECT_TRUE(front->isEnabled());
  // The toolkit is a local variable, so it must be unregistered before the test ends and destroys
  // it.
  myEnv.removeToolkit(4);

  // Without a commander the reset only logs.
  RyQTestWarnings warnings;
  actions.setRobotId(77);
  // Calls the slot directly, so the check does not depend on whether the action is enabled:
  // trigger() does nothing on a disabled one.
  actions.handleResetCamera("front");
  // The one command is the reset sent to robot 3 earlier; nothing was added.
  EXPECT_EQ(myCommander->mySent.size(), 1);
  EXPECT_EQ(warnings.debugs().filter("no commander for command 37, robot 77").size(), 1);
}

TEST_F(CameraActionsTest, JoystickActionsFollowTheJoystick)
{
  myCommander->myCommands = {C::DRIVE};
  myCommander->offerCamera("front", {C::DRIVE_CAMERA});
  setJoystick(false);
  RyQJoystick *joystick = RyQJoystick::getIt();
  joystick->setRobotId(3);
  joystick->addMode(new RyQRobotJoystick);
  // Kept for its id, which is compared with the joystick's current mode further down.
  auto *frontMode = new RyQCameraJoystick("front", false);
  joystick->addMode(frontMode);

  RyQActionsJoystick actions(3, &myParent, false);
  // An empty camera name yields no action, so callers have to expect null.
  EXPECT_EQ(actions.getDriveCameraAction(""), nullptr);
  RyQAction *robot = actions.getDriveRobotAction();
  RyQActionPlusString *front = actions.getDriveCameraAction("front");
  RyQActionPlusString *rear = actions.getDriveCameraAction("rear");
  EXPECT_EQ(actions.getDriveMode(), 1) << "a robot that offers only DRIVE";
  EXPECT_TRUE(actions.isDriveCameraAvailable("front"));
  EXPECT_FALSE(actions.isDriveCameraAvailable("rear"));
  EXPECT_FALSE(robot->isEnabled()) << "no joystick connected";
  EXPECT_FALSE(front->isEnabled());

  // Replacing the reader is enough: the actions learn of the connection from the joystick, without
  // a call to the set.
  setJoystick(true);
  EXPECT_TRUE(front->isEnabled());
  EXPECT_TRUE(robot->isEnabled());

  robot->setOn(true);
  EXPECT_EQ(joystick->getCurrentModeId(), 1);
  front->setOn(true);
  EXPECT_EQ(joystick->getCurrentModeId(), frontMode->modeId());
  EXPECT_FALSE(robot->isOn()) << "the joystick's mode change turns the robot action off";
  front->setOn(false);
  // Switching off the action of the current mode leaves the joystick in mode 0; it does not return
  // to the robot mode used before.
  EXPECT_EQ(joystick->getCurrentModeId(), 0);

  // A camera the joystick has no mode for leaves the mode as it was.
  joystick->setCurrentMode(1);
  EXPECT_TRUE(robot->isOn());
  rear->setOn(true);
  EXPECT_EQ(joystick->getCurrentModeId(), 1);

  // A robot that offers ratio driving drives in mode 4.
  myCommander->myCommands = {C::RATIO_DRIVE};
  // Changing the list of commands reports nothing, so the id is set again, though it is the same,
  // to make the set read the commands anew.
  actions.setRobotId(3);
  EXPECT_EQ(actions.getDriveMode(), 4);
}
