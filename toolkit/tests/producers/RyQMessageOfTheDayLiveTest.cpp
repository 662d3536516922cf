// The message-of-the-day dialog of a robot reached over the network: where
// our server on 127.0.0.1 offers "setMOTD" the dialog opens editable, OK
// sends the edit and closes once the server confirms; where it does not,
// the message is shown read-only.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTextEdit>
#include <memory>

#include "RyQLiveToolkit.h"
#include "RyQMessageMgr.h"
#include "RyQMessageOfTheDayDialog.h"
#include "RyQPushButton.h"
#include "RyQRobotCommander.h"
#include "RyQTestEnv.h"
#include "RyQTestRobotServer.h"
#include "RyQWaitFor.h"

namespace {

class MotdLiveTest : public ::testing::TestWithParam<bool>
{
};

} // namespace

TEST_P(MotdLiveTest, TheDialogIsEditableWhereTheServerOffersSetMOTD)
{
  const bool isSettable = GetParam();
  RyQTestEnv env;
  RyQTestRobotServer robot({{0, 0}, {100, 0}});
  robot.offerMessageOfTheDay("Welcome to the lab", isSettable);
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
      EXPECT_EQ(robot.messageOfTheDay(), "Closed on Friday");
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
