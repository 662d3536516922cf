// The robot tools' Custom Commands entry with a networked robot on our own
// server on 127.0.0.1: the entry is offered once the robot's command lists
// have arrived, opens the command window, and the commands sent from it
// reach the server.

#include <gtest/gtest.h>

#include <memory>

#include "RyQAction.h"
#include "RyQActionsRobotTools.h"
#include "RyQClientRobotToolkit.h"
#include "RyQComboBox.h"
#include "RyQGlobal.h"
#include "RyQLiveToolkit.h"
#include "RyQPushButton.h"
#include "RyQRobotCommandControls.h"
#include "RyQRobotCommandDialog.h"
#include "RyQRobotCommander.h"
#include "RyQTestEnv.h"
#include "RyQTestRobotServer.h"
#include "RyQWaitFor.h"

#include <QLabel>

namespace {

QStringList items(QComboBox *combo)
{
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i)
    texts << combo->itemText(i);
  return texts;
}

} // namespace

TEST(RyQActionsRobotToolsLive, CustomCommandsAreOfferedOnceListedAndReachTheRobot)
{
  RyQTestEnv env;
  RyQTestRobotServer robot({{3000, 3000}, {3100, 3000}});
  robot.offerCustomCommandsAndMapping();
  ASSERT_TRUE(robot.start());
  QPointer<RyQLiveToolkit> toolkit = new RyQLiveToolkit(env.getNextRobotId(), robot.port());
  const int id = toolkit->robotId();
  RyQRobotToolkit::setIt(toolkit);

  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }));
  ASSERT_TRUE(toolkit->getErrorMessage().isEmpty()) << toolkit->getErrorMessage().toStdString();
  QWidget parent;
  QObject owner;
  RyQActionsRobotTools tools(id, &parent, &owner, false);
  RyQAction *entry = tools.getCustomCommandsAction();
  // The lists come with the connection (their late arrival is followed
  // through the commander's news, tested with a fake robot).
  tools.setRobotId(id);
  ASSERT_TRUE(ryqWaitFor([&] { return entry->isEnabled(); }));
  EXPECT_EQ(toolkit->getRobotCommander()->customCommands(), QStringList({"beep", "say"}));

  entry->trigger();
  RyQRobotCommandDialog *dialog = tools.commandDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "EnvTest - Kara");
  RyQRobotCommandControls *controls = dialog->getControls();
  EXPECT_EQ(items(controls->getCommandCombo()), QStringList({"beep", "say"}));

  // A command without a text goes at once.
  controls->getCommandCombo()->setCurrentText("beep");
  EXPECT_EQ(dialog->getDescriptionLabel()->text(), "Makes the robot beep");
  EXPECT_FALSE(controls->getParamCombo()->isEnabled());
  dialog->getSendButton()->click();
  // One with a text waits for it.
  controls->getCommandCombo()->setCurrentText("say");
  EXPECT_TRUE(controls->getParamCombo()->isEnabled());
  EXPECT_FALSE(dialog->getSendButton()->isEnabled());
  controls->getParamCombo()->setEditText("hello");
  EXPECT_TRUE(dialog->getSendButton()->isEnabled());
  dialog->getSendButton()->click();
  EXPECT_TRUE(ryqWaitFor([&] { return robot.countCommands("say(hello)") == 1; }));
  EXPECT_EQ(robot.countCommands("beep()"), 1);

  // A second click shows the same window again.
  dialog->hide();
  entry->trigger();
  EXPECT_EQ(tools.commandDialog(), dialog);
  EXPECT_TRUE(dialog->isVisible());

  // Without a robot there is nothing to send.
  tools.setRobotId(RyQ::NULL_ROBOT_ID);
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_EQ(dialog->robotId(), RyQ::NULL_ROBOT_ID);
  EXPECT_FALSE(controls->getCommandCombo()->isEnabled());

  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
  robot.stop();
}
