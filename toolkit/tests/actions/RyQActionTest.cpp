// Actions bound to robot commands: the enabled rule, toggle tool tips,
// buttons in button rows and tool bars, and the value actions.

#include <gtest/gtest.h>

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQRobotCommander.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQToolBar.h"
#include "RyQToolButton.h"

namespace {

/// A commander whose commands a test enables and disables.
class FakeCommander : public RyQRobotCommander
{
public:
  using RyQRobotCommander::RyQRobotCommander;
  bool isCommandAvailable(int) override { return true; }
  // At most one command is on at a time. Changing myEnabledCommand emits nothing, so a test sets
  // it for what an action finds when it binds and uses announce() for what is reported later.
  bool isCommandEnabled(int commandType) override { return commandType == myEnabledCommand; }
  bool sendCommand(int, const QString &) override { return false; }
  // Emits the report without touching myEnabledCommand, so the report and the answer of
  // isCommandEnabled() can differ.
  void announce(int commandType, bool isEnabled)
  {
    emit commandEnabledChanged(myRobotId, commandType, isEnabled);
  }
  // Lets a commander send a report that carries another robot's id, to check that receivers look
  // at the id and not just at the sender.
  void announceFor(int robotId, int commandType, bool isEnabled)
  {
    emit commandEnabledChanged(robotId, commandType, isEnabled);
  }
  // QObject::receivers() is protected, so the count has to be taken inside the class. It includes
  // connections made by others, which is why tests compare it with an earlier count.
  int enabledReceivers() { return receivers(SIGNAL(commandEnabledChanged(int,int,bool))); }

  // Matches none of the commands that the tests bind, so a new commander has them all disabled.
  int myEnabledCommand = -1;
};

class ActionTest : public ::testing::Test
{
protected:
  // Registers a toolkit and a commander under a fresh robot id. The fixture owns both, the toolkit
  // holds a bare pointer to the commander, and the returned pointer is valid until TearDown().
  FakeCommander *addRobot()
  {
    const int robotId = myEnv.getNextRobotId();
    auto *toolkit = new RyQFakeToolkit(robotId);
    myToolkits.emplace_back(toolkit);
    RyQRobotToolkit::setIt(toolkit);
    myCommanders.emplace_back(new FakeCommander(robotId));
    toolkit->myCommander = myCommanders.back().get();
    return myCommanders.back().get();
  }

  void TearDown() override
  {
    myCommanders.clear();
    for (QPointer<RyQRobotToolkit> &toolkit : myToolkits) {
      // The entry is null if the toolkit was deleted elsewhere. The id has to be read and the
      // toolkit unregistered before the delete; deleting a null pointer does nothing, so the
      // delete needs no check of its own.
      if (toolkit)
        myEnv.removeToolkit(toolkit->robotId());
      delete toolkit.data();
    }
  }

  /// A button row as the toolkit's small panes make them.
  static std::unique_ptr<QWidget> makeRow()
  {
    auto row = std::make_unique<QWidget>();
    // The layout belongs to the widget it is built on, so nothing else has to keep it. It is what
    // makes the widget a row that takes buttons: a bare QWidget is refused by addTo().
    new QHBoxLayout(row.get());
    return row;
  }

  RyQTestEnv myEnv;
  QObject myOwner;
  std::vector<QPointer<RyQRobotToolkit>> myToolkits;
  std::vector<std::unique_ptr<FakeCommander>> myCommanders;
};

} // namespace

TEST_F(ActionTest, EnabledIsTheProgramsWishAndTheCommandsState)
{
  // Unbound: setEnabled alone decides; a change is reported once.
  RyQAction plain(&myOwner, "plain");
  RyQSignalSpy plainChanges(&plain, &QAction::enabledChanged);
  EXPECT_TRUE(plain.isEnabled());
  plain.setEnabled(false);
  plain.setEnabled(false);
  EXPECT_FALSE(plain.isEnabled());
  plain.setEnabled(true);
  EXPECT_TRUE(plain.isEnabled());
  // Of the three calls, the second setEnabled(false) changes nothing, which leaves one report for
  // off and one for on.
  EXPECT_EQ(2, plainChanges.size());

  FakeCommander *commander = addRobot();
  const int robotId = commander->robotId();
  // Set before the bind, because binding takes over the command's present state and no report
  // follows this assignment.
  commander->myEnabledCommand = 7;
  RyQAction action(&myOwner, "bound");
  action.bindRobotCommand(robotId, 7);
  EXPECT_TRUE(action.isEnabled());
  // Starts after the bind, so that entry 0 is the first setEnabled(false) below and not a change
  // made by binding.
  RyQSignalSpy changes(&action, &QAction::enabledChanged);

  action.setEnabled(false);
  commander->announce(7, true);
  EXPECT_FALSE(action.isEnabled()) << "the program's wish still holds";
  action.setEnabled(true);
  EXPECT_TRUE(action.isEnabled());
  commander->announce(7, false);
  EXPECT_FALSE(action.isEnabled());
  action.setEnabled(true);
  EXPECT_FALSE(action.isEnabled()) << "the command still holds it off";
  // The wish is kept apart from the result: it reads true here although the action is disabled,
  // and it takes effect once the command comes on again.
  EXPECT_TRUE(action.isEnabledRequested());
  // Five calls make three changes: the wish turns the action off, the report of on is held back,
  // the wish turns it on, the report of off disables it, and the last wish is held back by the
  // command.
  ASSERT_EQ(3, changes.size());
  EXPECT_FALSE(changes[0][0].toBool());
  EXPECT_TRUE(changes[1][0].toBool());
  EXPECT_FALSE(changes[2][0].toBool());

  // Reports for another robot or another command change nothing.
  FakeCommander *other = addRobot();
  // The first report comes from a commander the action is not bound to, the second from its own
  // commander but with the other robot's id, and the third has the right robot but command 8.
  // Acting on any one of them would enable the action.
  other->announceFor(other->robotId(), 7, true);
  commander->announceFor(other->robotId(), 7, true);
  commander->announce(8, true);
  EXPECT_FALSE(action.isEnabled());
  commander->announce(7, true);
  EXPECT_TRUE(action.isEnabled());

  // Inside a group the rule holds too: enabling the group does not enable
  // an action whose command is off.
  QActionGroup group(&myOwner);
  group.addAction(&action);
  commander->announce(7, false);
  // Switching the group off and on makes QActionGroup try to enable its actions again, a path that
  // does not start with a call to the action's own setEnabled() in the test.
  group.setEnabled(false);
  group.setEnabled(true);
  EXPECT_FALSE(action.isEnabled());
  commander->announce(7, true);
  EXPECT_TRUE(action.isEnabled());
}

TEST_F(ActionTest, BindingKeepsOneConnectionAndMissingCommandersDisable)
{
  FakeCommander *commander = addRobot();
  // The baseline for the counts below, so that receivers other than the action do not matter.
  const int before = commander->enabledReceivers();
  RyQAction action(&myOwner, "bound");
  action.bindRobotCommand(commander->robotId(), 3);
  action.bindRobotCommand(commander->robotId(), 3);
  // Binding the same command twice must add one receiver, not two, or each report would be handled
  // twice.
  EXPECT_EQ(before + 1, commander->enabledReceivers());
  EXPECT_FALSE(action.isEnabled()) << "command 3 is not enabled";

  // Rebinding to another robot lets go of the first commander.
  FakeCommander *second = addRobot();
  // Has to come before the bind, which reads the state; the action is then enabled without any
  // report.
  second->myEnabledCommand = 3;
  action.bindRobotCommand(second->robotId(), 3);
  EXPECT_EQ(before, commander->enabledReceivers());
  EXPECT_TRUE(action.isEnabled());

  // No robot, or a robot without commander: disabled until a matching
  // report comes.
  action.bindRobotCommand(0, 3);
  EXPECT_FALSE(action.isEnabled());
  // The count from the first commander serves for the second as well, since addRobot() makes both
  // the same way. Binding to robot 0 has released the second one.
  EXPECT_EQ(before, second->enabledReceivers());
  // The program's wish cannot stand in for a missing commander, so the action stays disabled.
  action.setEnabled(true);
  EXPECT_FALSE(action.isEnabled());
}

TEST_F(ActionTest, ToggleActionsSwitchTheirToolTips)
{
  RyQAction action(&myOwner, "/ShowLabels");
  action.setToolTip("Labels");
  action.setToggleAction(true);
  action.setToggleToolTips("Hide toolbar labels", "Show toolbar labels");
  // The action is off, so setting the pair puts the second tip in force at once and replaces
  // "Labels".
  EXPECT_EQ("Show toolbar labels", action.toolTip());
  action.setOn(true);
  EXPECT_EQ("Hide toolbar labels", action.toolTip());
  action.toggle();
  EXPECT_EQ("Show toolbar labels", action.toolTip());

  // An empty tip leaves the one in force.
  action.setToggleToolTips(QString(), "Show toolbar labels");
  // The tip for on is empty, so switching on keeps the text that was set for off.
  action.setOn(true);
  EXPECT_EQ("Show toolbar labels", action.toolTip());

  // A plain action again: no more switching.
  action.setToggleToolTips("on", "off");
  action.setToggleAction(false);
  action.setToolTip("Plain");
  // Checkable but not a toggle action: the state can still change, yet the stored pair "on" and
  // "off" must not touch the tip.
  action.setCheckable(true);
  // The action may still be checked from before. Unchecking it first makes the next call a real
  // change, which is what would switch a tip.
  action.setChecked(false);
  action.setChecked(true);
  EXPECT_EQ("Plain", action.toolTip());
}

TEST_F(ActionTest, ButtonRowsGetAToolButtonThatFollowsTheAction)
{
  QPixmap pixmap(6, 6);
  pixmap.fill(Qt::red);
  RyQAction toggle(QIcon(pixmap), "&Joystick", QKeySequence(), &myOwner, "/joystick");
  toggle.setToggleAction(true);
  toggle.setToolTip("Drive robot with joystick");
  // Disabled before the button exists, so the checks below show that a new button copies the
  // action's state and does not just follow later changes.
  toggle.setEnabled(false);
  std::unique_ptr<QWidget> row = makeRow();
  ASSERT_TRUE(toggle.addTo(row.get()));
  ASSERT_EQ(1, toggle.ownToolButtons().size());
  RyQToolButton *button = toggle.ownToolButtons().first();
  EXPECT_EQ(row.get(), button->parentWidget());
  EXPECT_EQ(button, toggle.lastActionWidget());
  EXPECT_FALSE(button->icon().isNull());
  EXPECT_TRUE(button->isCheckable());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ("Drive robot with joystick", button->toolTip());

  // Needed before the click as well, since click() does nothing on a disabled button.
  toggle.setEnabled(true);
  EXPECT_TRUE(button->isEnabled());
  RyQSignalSpy toggles(&toggle, &QAction::toggled);
  button->click();
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(button->isChecked());
  toggle.setOn(false);
  EXPECT_FALSE(button->isChecked());
  // One toggle came from the button's click and one from setOn(false), so button and action do not
  // echo each other's changes.
  EXPECT_EQ(2, toggles.size());

  RyQAction plain("&Reset", QKeySequence(), &myOwner, "/Reset");
  ASSERT_TRUE(plain.addTo(row.get()));
  RyQSignalSpy triggers(&plain, &QAction::triggered);
  plain.ownToolButtons().first()->click();
  EXPECT_EQ(1, triggers.size());

  // Qt 3's separator cannot stand in a button row; nor can an action go
  // into a widget that is not a container of actions.
  RyQAction separator(&myOwner, "qt_separator_action");
  EXPECT_FALSE(separator.addTo(row.get()));
  // It has no layout, unlike the widgets from makeRow().
  QWidget loose;
  EXPECT_FALSE(plain.addTo(&loose));

  // Taking the action out of the row deletes its button there.
  QPointer<RyQToolButton> guard(button);
  EXPECT_TRUE(toggle.removeFrom(row.get()));
  EXPECT_TRUE(guard.isNull());
  EXPECT_TRUE(toggle.ownToolButtons().isEmpty());
  EXPECT_EQ(nullptr, toggle.lastActionWidget());
}

TEST_F(ActionTest, ToolBarsAndMenusKeepTheirOwnRecords)
{
  QMainWindow window;
  auto *first = new RyQToolBar("/ToolBar/First/", &window, "first");
  auto *second = new RyQToolBar("/ToolBar/Second/", &window, "second");
  QMenu menu;
  // Declared after the window and the menu, so it is destroyed first and can still reach the
  // widgets it was added to.
  RyQAction action("&Cascade", QKeySequence(), &myOwner, "/cascade");

  ASSERT_TRUE(action.addTo(first));
  QWidget *firstButton = action.lastActionWidget();
  ASSERT_NE(nullptr, firstButton);
  EXPECT_EQ(0, first->indexOfButton(firstButton)) << "the tool bar manages the button";
  // Hides the button as a user would, so that the later addTo() calls have a choice they could
  // wrongly undo.
  first->setButtonHiddenByUser(0, true);
  window.show();
  const bool hiddenBefore = !first->isButtonVisible(0);
  EXPECT_TRUE(hiddenBefore);

  ASSERT_TRUE(action.addTo(second));
  ASSERT_TRUE(action.addTo(&menu));
  EXPECT_TRUE(menu.actions().contains(&action));
  EXPECT_FALSE(first->isButtonVisible(0)) << "adding elsewhere re-shows nothing";
  EXPECT_TRUE(second->isButtonVisible(0));
  // One record for each of the two tool bars and one for the menu.
  EXPECT_EQ(3, action.actionWidgetPairCount());

  // Out of the menu: the tool bars keep theirs.
  EXPECT_TRUE(action.removeFrom(&menu));
  EXPECT_FALSE(menu.actions().contains(&action));
  EXPECT_EQ(2, action.actionWidgetPairCount());
  // The record went with the first removal, so a second one finds nothing and reports false.
  EXPECT_FALSE(action.removeFrom(&menu));

  // A disabled action shows disabled buttons in every tool bar.
  action.setEnabled(false);
  EXPECT_FALSE(first->isButtonEnabled(0));
  EXPECT_FALSE(second->isButtonEnabled(0));
}

TEST_F(ActionTest, ValueActionsRepeatTheirSignalsWithTheValue)
{
  RyQActionPlusString camera("front", "Front", QKeySequence(), &myOwner, "/camera");
  camera.setToggleAction(true);
  std::vector<QString> order;
  QObject::connect(&camera, qOverload<bool>(&QAction::toggled),
                   [&](bool on) { order.push_back(on ? "toggled on" : "toggled off"); });
  // The class has a toggled signal with a value besides the one from QAction, so qOverload has to
  // name which of them is meant.
  QObject::connect(&camera, qOverload<bool, const QString &>(&RyQActionPlusString::toggled),
                   [&](bool on, const QString &value) {
                     order.push_back(QString(on ? "on " : "off ") + value);
                   });
  camera.setOn(true);
  // Which of the two signals comes first is left open. Sorting puts "on front" before "toggled on"
  // either way.
  std::sort(order.begin(), order.end());
  EXPECT_EQ((std::vector<QString>{"on front", "toggled on"}), order);

  RyQActionPlusString plain("first", "Pick", QKeySequence(), &myOwner, "/pick");
  std::vector<QString> values;
  QObject::connect(&plain, qOverload<const QString &>(&RyQActionPlusString::activated),
                   [&](const QString &value) { values.push_back(value); });
  plain.trigger();
  // Stores the new value as well as sending it, so the trigger after it repeats "second" and not
  // "first".
  plain.activate(QStringLiteral("second"));
  plain.trigger();
  EXPECT_EQ((std::vector<QString>{"first", "second", "second"}), values);
  EXPECT_EQ("second", plain.value());

  RyQActionPlusInt size(500, "500 mm", QKeySequence(), &myOwner);
  size.setToggleAction(true);
  std::vector<std::pair<bool, int>> sizes;
  std::vector<int> activations;
  QObject::connect(&size, qOverload<bool, int>(&RyQActionPlusInt::toggled),
                   [&](bool on, int value) { sizes.emplace_back(on, value); });
  QObject::connect(&size, &RyQActionPlusInt::activated,
                   [&](int value) { activations.push_back(value); });
  size.trigger();
  size.trigger();
  EXPECT_EQ((std::vector<std::pair<bool, int>>{{true, 500}, {false, 500}}), sizes);
  // A toggle action sends activated on each trigger, whether it goes on or off, while toggled also
  // carries the new state.
  EXPECT_EQ((std::vector<int>{500, 500}), activations);
}

TEST_F(ActionTest, TextSlotsDriveTheTexts)
{
  RyQAction action("Undo", QKeySequence("Ctrl+Z"), &myOwner);
  action.setMenuTextLabel("Undo Move");
  action.setToolTipLabel("Undo Move");
  // Called after the menu text and the tip are set, so the checks below show that it changes the
  // icon text and leaves those two as they were.
  action.setTextLabel("Move");
  action.setKey("/undo");
  EXPECT_EQ("Undo Move", action.text());
  EXPECT_EQ("Undo Move", action.toolTip());
  EXPECT_EQ("Move", action.iconText());
  EXPECT_EQ("/undo", action.key());
  EXPECT_EQ(QKeySequence("Ctrl+Z"), action.shortcut());
}
