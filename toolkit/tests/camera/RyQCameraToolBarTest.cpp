// The camera's tool bar, its settings dialog and parameter table, and the
// video controls' layout and context menu.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "RyConfigArg.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraCollectionProducer.h"
#include "RyQCameraData.h"
#include "RyQCameraParamDialog.h"
#include "RyQCameraParamTable.h"
#include "RyQCameraProducer.h"
#include "RyQCameraTestCommander.h"
#include "RyQCameraTestInput.h"
#include "RyQCustomizeToolBarDialog.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQMiniToolBarVideo.h"
#include "RyQQuietCameraProducers.h"
#include "RyQTableSliderItem.h"
#include "RyQTestEnv.h"
#include "RyQVideoControls.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"
#include "RyQVideoWindow.h"

namespace {

using C = RyQRobotCommander;

// Runs without a server: quiet producers stand behind the cameras, and the test commander keeps
// what the widgets send in mySent. Offers and reports are set by hand, so a test decides what the
// robot can do.
class CameraToolBarTest : public ::testing::Test
{
protected:
  CameraToolBarTest()
  {
    // Robot 8 has two cameras, so a test can pick one that is not the first.
    myCameras = addRobot(8, {"front", "rear"}, &myCommander, &myToolkit);
    // The ranges matter: the parameter table shows 0 to 100 as a slider cell and 0 to 5000 as a
    // plain one. The order in which they are added gives the rows: Brightness 0, Exposure 1, Gain
    // 2.
    RyConfigArg brightness("Brightness", 50, "how bright", 0, 100);
    RyConfigArg exposure("Exposure", 2.5, "seconds", 0.0, 10.0);
    RyConfigArg gain("Gain", 100, "amplification", 0, 5000);
    myCameras->addCameraParam("front", brightness);
    myCameras->addCameraParam("front", exposure);
    myCameras->addCameraParam("front", gain);
  }
  ~CameraToolBarTest() override
  {
    // The ids are taken out of the environment before the toolkits behind them are deleted, so no
    // lookup by id can reach a deleted one.
    for (int robotId : myRobots)
      myEnv.removeToolkit(robotId);
    qDeleteAll(myToolkits);
    qDeleteAll(myCommanders);
    // The collections go after the toolkits that point to them, and the posted events are run
    // last, while myEnv and myProducers still exist.
    for (RyQCameraCollectionData *cameras : myCollections)
      cameras->destroy();
    ryqDeliverPostedEvents();
  }

  // Builds a robot from a collection, a toolkit and a commander and enters each in the lists that
  // the destructor clears. The pointers handed back stay owned by the fixture; a caller must not
  // delete them.
  RyQCameraCollectionData *addRobot(int robotId, const QStringList &cameraNames,
                                    RyQCameraTestCommander **commander,
                                    RyQFakeToolkit **toolkit)
  {
    // The display name is the upper-case form, "FRONT" for "front", so the checks can tell a title
    // made from the display name from one made from the identifier.
    auto *cameras = new RyQCameraCollectionData(robotId, &myProducers);
    for (const QString &name : cameraNames)
      cameras->addCamera(name, "ptz", name.toUpper(), "");
    *toolkit = new RyQFakeToolkit(robotId);
    (*toolkit)->myCameraCollection = cameras;
    // The widgets are given just a robot id and find the toolkit through it, so it must be
    // registered before a widget is made.
    RyQRobotToolkit::setIt(*toolkit);
    *commander = new RyQCameraTestCommander(robotId);
    (*toolkit)->myCommander = *commander;
    myRobots.append(robotId);
    myToolkits.append(*toolkit);
    myCommanders.append(*commander);
    myCollections.append(cameras);
    return cameras;
  }

  RyQTestEnv myEnv;
  // Shared by the collections of the robots and declared before the lists, so it outlives what
  // they hold.
  RyQQuietCameraProducers myProducers;
  RyQCameraCollectionData *myCameras;
  RyQCameraTestCommander *myCommander;
  RyQFakeToolkit *myToolkit;
  QList<int> myRobots;
  QList<RyQFakeToolkit *> myToolkits;
  QList<RyQCameraTestCommander *> myCommanders;
  QList<RyQCameraCollectionData *> myCollections;
};

} // namespace

TEST_F(CameraToolBarTest, ButtonsFollowTheCommandsAndTheCamerasMode)
{
  // The offers decide which buttons exist: DRIVE_CAMERA is left out, and so the joystick button is
  // missing.
  myCommander->offerCamera("front", {C::SET_CAMERA_MODE, C::SET_CAMERA_PERCENT, C::RESET_CAMERA});
  RyQCameraData *camera = myCameras->getCameraData("front");
  ASSERT_NE(camera, nullptr);
  camera->setCameraModeList({"Position", "LookAtGoal", "LookAtPoint"});
  camera->setInitialized(true);
  QWidget parent;
  // Made after offers, modes and the initialized flag are in place, because the buttons are
  // checked right away, with no events run in between.
  RyQMiniToolBarVideo bar(8, "front", Qt::Horizontal, &parent, false);
  using B = RyQMiniToolBarVideo;
  ASSERT_NE(bar.button(B::GOAL_BUTTON), nullptr);
  ASSERT_NE(bar.button(B::POINT_BUTTON), nullptr);
  EXPECT_EQ(bar.button(B::JOYSTICK_BUTTON), nullptr) << "no DRIVE_CAMERA offered";
  ASSERT_NE(bar.button(B::RESET_BUTTON), nullptr);
  EXPECT_TRUE(bar.isShowControls());
  ASSERT_NE(bar.button(B::SETTINGS_BUTTON), nullptr);

  // The server's mode report moves the buttons and sends nothing back.
  camera->setCameraMode("LookAtGoal");
  // The mode report reaches the bar through posted events, so they are run before the button is
  // checked.
  ryqDeliverPostedEvents();
  EXPECT_TRUE(bar.button(B::GOAL_BUTTON)->isChecked());
  // Checking the button from a report must not count as a click, or each report would go back to
  // the server as a command.
  EXPECT_TRUE(myCommander->mySent.isEmpty());
  camera->setCameraMode("Position");
  ryqDeliverPostedEvents();
  EXPECT_FALSE(bar.button(B::GOAL_BUTTON)->isChecked());
  EXPECT_TRUE(myCommander->mySent.isEmpty());

  // The user's clicks send.
  bar.button(B::GOAL_BUTTON)->click();
  // Asks for mode Position, not LookAtPoint, as the list below shows.
  bar.button(B::POINT_BUTTON)->click();
  bar.button(B::POINT_BUTTON)->click(); // off sends nothing
  bar.button(B::RESET_BUTTON)->click();
  // Four clicks, three commands: goal, point on, point off with nothing sent, and reset.
  EXPECT_EQ(myCommander->mySent,
            (QList<QVariantList>{{C::SET_CAMERA_MODE, "front", "LookAtGoal"},
                                 {C::SET_CAMERA_MODE, "front", "Position"},
                                 {C::RESET_CAMERA, "front"}}));

  // The settings button opens one dialog.
  bar.button(B::SETTINGS_BUTTON)->click();
  RyQCameraParamDialog *dialog = bar.paramDialog();
  ASSERT_NE(dialog, nullptr);
  // A second click must bring back the dialog that is already there, not make another.
  bar.button(B::SETTINGS_BUTTON)->click();
  EXPECT_EQ(bar.paramDialog(), dialog);
  EXPECT_EQ(dialog->windowTitle(), "EnvTest - FRONT Settings");
}

// Takes a bar from robot 8 to robot 9 and back. Robot 9 has a single camera, so it offers no match
// for "rear", the second camera of robot 8. The group name at the end must stay one level under
// "ToolBar", which is why both kinds of slash in a camera name are encoded.
TEST_F(CameraToolBarTest, ARobotWithFewerCamerasLeavesTheToolBarWithoutOne)
{
  myCommander->offerCamera("rear", {C::RESET_CAMERA});
  RyQCameraTestCommander *otherCommander;
  RyQFakeToolkit *otherToolkit;
  addRobot(9, {"only"}, &otherCommander, &otherToolkit);
  QWidget parent;
  RyQMiniToolBarVideo bar(8, "rear", Qt::Horizontal, &parent, false);
  ASSERT_NE(bar.button(RyQMiniToolBarVideo::RESET_BUTTON), nullptr);
  bar.setRobotId(9);
  EXPECT_TRUE(bar.cameraName().isEmpty());
  // The button is kept and just disabled, so it can return with its robot.
  EXPECT_FALSE(bar.button(RyQMiniToolBarVideo::RESET_BUTTON)->isEnabled());
  bar.setRobotId(8);
  // The bar remembers its camera while it shows none, and finds "rear" again on robot 8.
  EXPECT_EQ(bar.cameraName(), "rear");
  EXPECT_TRUE(bar.button(RyQMiniToolBarVideo::RESET_BUTTON)->isEnabled());

  // A server's camera name never names another settings group.
  EXPECT_EQ(RyQMiniToolBarVideo::settingsGroupFor("../x/y\\z"), "ToolBar/Camera..%2Fx%2Fy%5Cz");
}

TEST_F(CameraToolBarTest, TheParameterTableSendsQuickEditsTogether)
{
  // Counts the notices and keeps their order, so the test can see both a repeated and a misplaced
  // one.
  int changes = 0;
  QStringList changed;
  QObject::connect(myCameras, &RyQCameraCollectionData::paramChanged,
                   [&](const QString &, const QString &param) {
                     ++changes;
                     changed << param;
                   });
  RyQCameraParamTable table("front", myCameras);
  ASSERT_EQ(table.rowCount(), 3);
  EXPECT_NE(dynamic_cast<RyQTableSliderItem *>(table.item(0, RyQArgTable::VALUE_COLUMN)), nullptr)
    << "0 to 100: a slider cell";
  EXPECT_EQ(dynamic_cast<RyQTableSliderItem *>(table.item(2, RyQArgTable::VALUE_COLUMN)), nullptr)
    << "0 to 5000: the plain cell";

  // Edited within 30 ms: handed over together, in row order, the twice
  // edited one once with its last value.
  table.item(2, RyQArgTable::VALUE_COLUMN)->setText("700");
  // Called directly after each text is set, so it stands for a finished edit.
  table.handleValueChanged(2, RyQArgTable::VALUE_COLUMN);
  table.item(1, RyQArgTable::VALUE_COLUMN)->setText("4.5");
  table.handleValueChanged(1, RyQArgTable::VALUE_COLUMN);
  // The second edit of Gain, still inside the 30 ms.
  table.item(2, RyQArgTable::VALUE_COLUMN)->setText("800");
  table.handleValueChanged(2, RyQArgTable::VALUE_COLUMN);
  // Three edits must give two notices. The wait of up to a second is far longer than the 30 ms and
  // leaves room for a slow machine.
  ASSERT_TRUE(ryqWaitFor([&] { return changes == 2; }, 1000)) << changes;
  // Gain was edited first but sits in row 2, so Exposure in row 1 comes before it.
  EXPECT_EQ(changed, (QStringList{"Exposure", "Gain"}));
  RyConfigArg gain;
  ASSERT_TRUE(myCameras->getParam("front", "Gain", &gain));
  // 800, the last value; the 700 in between was never announced on its own.
  EXPECT_EQ(gain.getInt(), 800);
  RyConfigArg stored;
  ASSERT_TRUE(myCameras->getParam("front", "Exposure", &stored));
  EXPECT_DOUBLE_EQ(stored.getDouble(), 4.5);

  // A value from the server is shown.
  RyConfigArg fromServer("Brightness", 12, "how bright", 0, 100);
  ASSERT_TRUE(myCameras->updateParam("front", fromServer));
  // The table learns of the new value through a posted event, so the cell is read after this.
  ryqDeliverPostedEvents();
  EXPECT_EQ(table.item(0, RyQArgTable::VALUE_COLUMN)->text(), "12");

  // A save notice for a parameter never marked pending changes nothing.
  EXPECT_FALSE(table.removePendingParam("Exposure"));
}

TEST_F(CameraToolBarTest, TheVideoControlsLayOutAndFollowTheRobot)
{
  // SET_CAMERA_PERCENT is needed for the click near the end, which is sent as that command.
  myCommander->offerCamera("front", {C::DRIVE_CAMERA, C::SET_CAMERA_PERCENT});
  RyQMainWindowUserPrefs prefs(false);
  QWidget pane;
  // Width 0 is passed on purpose, to see the fallback to 100.
  RyQVideoControls controls(8, "front", &prefs, &pane, 0);
  ASSERT_NE(controls.getVideoContainer(), nullptr);
  ASSERT_NE(controls.getControlsContainer(), nullptr);
  EXPECT_NE(controls.getCameraBox(), nullptr) << "no limits known yet: the readout";
  EXPECT_EQ(controls.getTitleLabel()->textFormat(), Qt::PlainText);
  EXPECT_EQ(controls.getTitleLabel()->text(), "FRONT: ");
  EXPECT_EQ(controls.getVideoWindow()->width(), 100) << "a width below 1 becomes 100";

  // The layout follows the preference at once; the popup entry below goes the other way round and
  // changes the preference, which then moves the buttons.
  prefs.setHorizontalCameraButtons(false);
  EXPECT_EQ(controls.getButtonLayout(), RyQVideoControls::BUTTONS_ON_SIDE);
  EXPECT_TRUE(controls.getTitleLabel()->isHidden());
  EXPECT_EQ(controls.getToolBar()->getOrientation(), Qt::Vertical);

  // The popup gets its entries when it is about to show. Calling the handler fills it without
  // opening a menu that would wait for the user.
  controls.handleVideoPopupAboutToShow();
  QMenu *popup = controls.getVideoPopup();
  ASSERT_FALSE(popup->actions().isEmpty());
  EXPECT_EQ(popup->actions().first()->text(), "Button Layout");
  // The entry with id 100 puts the buttons on top, as the two checks after it show.
  controls.handleButtonsPopupActivated(100);
  EXPECT_TRUE(prefs.isHorizontalCameraButtons());
  EXPECT_EQ(controls.getButtonLayout(), RyQVideoControls::BUTTONS_ON_TOP);

  // The point button switches the plain-click point mode.
  myCommander->mySent.clear();
  controls.handlePointToggled(true);
  // Column 75 of a window 100 wide lies halfway between the centre and the right edge. With point
  // mode on, a left click without modifiers is enough.
  ryqMouseClick(controls.getVideoWindow(), Qt::LeftButton, Qt::NoModifier, QPoint(75, 37));
  // Press and release together send one command, not two.
  ASSERT_EQ(myCommander->mySent.size(), 1);
  EXPECT_EQ(myCommander->mySent[0].at(0).toInt(), C::SET_CAMERA_PERCENT);

  // No robot has id 0: the controls are disabled and the title is emptied, but the widgets stay.
  controls.setRobotId(0);
  EXPECT_FALSE(controls.getControlsContainer()->isEnabled());
  EXPECT_TRUE(controls.getTitleLabel()->text().isEmpty());
}

TEST_F(CameraToolBarTest, TheVideoPopupChoosesTheWindowsSizeAndCustomizesTheButtons)
{
  myCommander->offerCamera("front", {C::DRIVE_CAMERA, C::SET_CAMERA_PERCENT});
  RyQMainWindowUserPrefs prefs(false);
  QWidget pane;
  RyQVideoControls controls(8, "front", &prefs, &pane, 320);
  ASSERT_GT(controls.getToolBar()->getButtonCount(), 0);
  QMenu *popup = controls.getVideoPopup();
  controls.handleVideoPopupAboutToShow();
  QStringList texts;
  QMenu *sizes = nullptr;
  QAction *customize = nullptr;
  // Finds the entries by their text, so a changed label shows up as a null pointer in the checks
  // below.
  for (QAction *action : popup->actions()) {
    texts.append(action->text());
    if (action->menu() != nullptr && action->text() == "&Video Size")
      sizes = action->menu();
    if (action->text() == "Customize...")
      customize = action;
  }
  EXPECT_EQ(texts, QStringList({"Button Layout", "&Video Size", "Customize..."}));
  ASSERT_NE(sizes, nullptr);
  ASSERT_EQ(sizes->actions().size(), 6) << "five presets and the free size";
  // The size values serve as positions in the menu, so its order must match the enum. Custom is
  // checked at first because the width came as a number, even though 320 is also the width of
  // Medium.
  EXPECT_TRUE(sizes->actions().at(RyQVideoWindow::Custom)->isChecked());

  // A preset holds the window at its size.
  sizes->actions().at(RyQVideoWindow::Small)->trigger();
  RyQVideoWindow *window = controls.getVideoWindow();
  EXPECT_EQ(window->videoSize(), RyQVideoWindow::Small);
  // The preset replaces the width of 320 given at the start.
  EXPECT_EQ(window->size(), QSize(160, 120));
  EXPECT_TRUE(sizes->actions().at(RyQVideoWindow::Small)->isChecked());
  // The sizes exclude each other: choosing Small clears the free size.
  EXPECT_FALSE(sizes->actions().at(RyQVideoWindow::Custom)->isChecked());

  // Customize... opens one dialog over the camera's tool bar, without
  // waiting, and shows the same one again.
  ASSERT_NE(customize, nullptr);
  // The dialog is made on first use, so there is none before the entry is triggered.
  EXPECT_EQ(controls.getCustomizeDialog(), nullptr);
  customize->trigger();
  RyQCustomizeToolBarDialog *dialog = controls.getCustomizeDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), "EnvTest - Customize FRONT Buttons");
  dialog->hide();
  // Id 300 is the same Customize entry, reached through the handler. The dialog was hidden, not
  // deleted, so the same pointer must come back visible.
  controls.handleVideoPopupActivated(300);
  EXPECT_EQ(controls.getCustomizeDialog(), dialog);
  EXPECT_TRUE(dialog->isVisible());
  dialog->hide();
}
