// The message-of-the-day dialog: editing only where the server allows it,
// saving through the commander, every way out asking before an edit is
// dropped, a save that never completes, and robot switches.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QPointer>
#include <QTextEdit>
#include <list>
#include <memory>
#include <vector>

#include "RyQLabel.h"
#include "RyQMessageBox.h"
#include "RyQMessageMgr.h"
#include "RyQMessageOfTheDayDialog.h"
#include "RyQPushButton.h"
#include "RyQRobotCommander.h"
#include "RyQTestEnv.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

// Plays the robot's side of a save. It records what is sent but never answers by itself, so a test
// decides through complete() when and how a save ends, or leaves it open.
class FakeCommander : public RyQRobotCommander
{
public:
  using RyQRobotCommander::RyQRobotCommander;
  bool isCommandAvailable(int commandType) override
  {
    return commandType == SET_MOTD && myIsAvailable;
  }
  bool isCommandEnabled(int commandType) override
  {
    // Enabled implies available, so clearing myIsAvailable turns off both, while clearing
    // myIsEnabled leaves a command that exists but may not be used now.
    return isCommandAvailable(commandType) && myIsEnabled;
  }
  bool sendCommand(int commandType, const QString &text) override
  {
    // The attempt is recorded even when myIsSendOk is false, so mySent counts tries and not
    // successes.
    mySent.emplace_back(commandType, text);
    return myIsSendOk;
  }
  // Several tests check the dialog right after this call without pump(), so the dialog has to
  // react while the signal is being delivered.
  void complete(bool isSuccess) { emit commandComplete(SET_MOTD, isSuccess); }

  bool myIsAvailable = true;
  bool myIsEnabled = true;
  bool myIsSendOk = true;
  std::vector<std::pair<int, QString>> mySent;
};

// What one connected robot needs. Commander and manager are owned here; the toolkit is only
// watched, because it can be deleted elsewhere and the pointer then turns null.
struct Robot
{
  QPointer<RyQFakeToolkit> toolkit;
  std::unique_ptr<FakeCommander> commander;
  std::unique_ptr<RyQMessageMgr> manager;
};

class MotdTest : public ::testing::Test
{
protected:
  // Builds a connected robot that already has a message. The toolkit is registered and connected
  // before the commander and the manager are made for its id, and pump() lets pending events run
  // before a dialog opens on it.
  Robot &addRobot(const QString &name, const QString &message)
  {
    const int robotId = myEnv.getNextRobotId();
    auto *toolkit = new RyQFakeToolkit(robotId, name);
    RyQRobotToolkit::setIt(toolkit);
    toolkit->setConnected(true);
    myRobots.emplace_back();
    Robot &robot = myRobots.back();
    robot.toolkit = toolkit;
    robot.commander = std::make_unique<FakeCommander>(robotId);
    // The toolkit gets a bare pointer; the Robot entry stays the owner, so the commander has to
    // live as long as a dialog may use it.
    toolkit->myCommander = robot.commander.get();
    robot.manager = std::make_unique<RyQMessageMgr>(robotId);
    robot.manager->setMessageOfTheDay(message);
    pump();
    return robot;
  }

  /// Answers the next questions with these buttons, in turn.
  void answer(const std::vector<int> &buttons)
  {
    // Replaces answers left from an earlier call but keeps myAsked, so counts of questions go on
    // until a test clears that list. An answer is the button's position: for "Yes", "No", "Cancel"
    // these are 0, 1 and 2.
    myAnswers = buttons;
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      myAsked.push_back(box->text());
      // When the answers run out, further questions get the first button. They are still recorded,
      // so a question too many shows up in the count instead of blocking the test.
      if (myAnswers.empty())
        return 0;
      const int button = myAnswers.front();
      myAnswers.erase(myAnswers.begin());
      return button;
    });
  }

  // show() returns at once, unlike exec(), so the test goes on while the dialog is open. The
  // caller owns the dialog, and as a local it is gone before TearDown() takes the robots apart.
  std::unique_ptr<RyQMessageOfTheDayDialog> open(int robotId)
  {
    auto dialog = std::make_unique<RyQMessageOfTheDayDialog>(robotId, QStringLiteral("Editor"));
    dialog->show();
    return dialog;
  }

  void TearDown() override
  {
    // The hook holds a pointer to this fixture and is set through a static function, so it must
    // not outlive the test. The save timeout is static too, and one test shortens it.
    RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
    RyQMessageOfTheDayDialog::setSaveTimeout(30000);
    for (Robot &robot : myRobots)
    {
      // Commander and manager go before the toolkit with the same id.
      robot.commander.reset();
      robot.manager.reset();
      // Removing the toolkit may already delete it. The guarded pointer is then null, and the
      // delete below does nothing.
      if (robot.toolkit)
        myEnv.removeToolkit(robot.toolkit->robotId());
      delete robot.toolkit.data();
    }
  }

  RyQTestEnv myEnv;
  // A list and not a vector: addRobot() hands out references, and these have to stay valid when a
  // second robot is added.
  std::list<Robot> myRobots;
  std::vector<int> myAnswers;
  std::vector<QString> myAsked;
};

} // namespace

TEST_F(MotdTest, AMessageThatCannotBeSetIsShownReadOnly)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  // The command stays available and is only disabled, so a dialog that asked for availability
  // alone would allow editing here.
  robot.commander->myIsEnabled = false;
  auto dialog = open(robot.toolkit->robotId());
  EXPECT_EQ(QStringLiteral("Welcome"), dialog->textEdit()->toPlainText());
  EXPECT_EQ(QStringLiteral("Robot Rover's Message of the Day"), dialog->titleLabel()->text());
  EXPECT_TRUE(dialog->textEdit()->isReadOnly());
  EXPECT_FALSE(dialog->okButton()->isEnabled());
  EXPECT_FALSE(dialog->applyButton()->isEnabled());
  EXPECT_TRUE(dialog->cancelButton()->isEnabled());
  EXPECT_FALSE(dialog->isModified());
}

TEST_F(MotdTest, OkWithoutAnEditClosesAtOnce)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  auto dialog = open(robot.toolkit->robotId());
  // With nothing edited OK still works, as a plain way to close, while Apply has nothing to do.
  EXPECT_TRUE(dialog->okButton()->isEnabled());
  EXPECT_FALSE(dialog->applyButton()->isEnabled());
  dialog->okButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  EXPECT_TRUE(robot.commander->mySent.empty());
}

TEST_F(MotdTest, OkSavesAndClosesOnlyWhenTheServerConfirms)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  auto dialog = open(robot.toolkit->robotId());
  dialog->textEdit()->setPlainText(QStringLiteral("Closed on Friday"));
  EXPECT_TRUE(dialog->isModified());
  EXPECT_TRUE(dialog->applyButton()->isEnabled());

  dialog->okButton()->click();
  ASSERT_EQ(1u, robot.commander->mySent.size());
  // Compared as a bare number and not by name, so the test fails if the number that is sent
  // changes.
  EXPECT_EQ(33, robot.commander->mySent[0].first);
  EXPECT_EQ(QStringLiteral("Closed on Friday"), robot.commander->mySent[0].second);
  // A successful send is not yet a save: the dialog stays open until the commander reports the
  // result.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isSaving());
  EXPECT_EQ(QStringLiteral("Saving message..."), dialog->statusLabel()->text());

  robot.commander->complete(true);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  // The test itself never gives the new text to the manager, so it has to get there as a result of
  // the confirmed save.
  EXPECT_EQ(QStringLiteral("Closed on Friday"), robot.manager->getMessageOfTheDay());
}

TEST_F(MotdTest, AFailedSaveWarnsAndKeepsTheEdit)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  auto dialog = open(robot.toolkit->robotId());
  // This answers the warning box, not a choice about the edit.
  answer({0});
  dialog->textEdit()->setPlainText(QStringLiteral("Closed on Friday"));
  dialog->okButton()->click();
  robot.commander->complete(false);
  ASSERT_EQ(1u, myAsked.size());
  EXPECT_EQ(QStringLiteral("An error occurred while attempting to save the Message of the Day "
                           "on Rover."),
            myAsked[0]);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isModified());
  EXPECT_EQ(QStringLiteral("Closed on Friday"), dialog->textEdit()->toPlainText());
  EXPECT_EQ(QStringLiteral("Welcome"), robot.manager->getMessageOfTheDay());

  // A later Apply that succeeds does not close the dialog.
  dialog->applyButton()->click();
  // The failed OK above had asked for closing. That wish must not be left over, or this Apply
  // would close the dialog.
  robot.commander->complete(true);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModified());

  // A send that does not go out warns and keeps the edit too.
  robot.commander->myIsSendOk = false;
  // A new edit is needed, because after the successful Apply an OK would just close the dialog.
  // The one prepared answer is used up by now, so the second warning gets the hook's default of 0.
  dialog->textEdit()->setPlainText(QStringLiteral("Open again"));
  dialog->okButton()->click();
  EXPECT_EQ(2u, myAsked.size());
  EXPECT_EQ(QStringLiteral("The Message of the Day cannot be set on Rover."), myAsked[1]);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isModified());
}

TEST_F(MotdTest, ASaveWithoutAnAnswerEndsAfterTheTimeOut)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  // Set before the dialog opens, and short so that the test need not wait for the usual 30000.
  RyQMessageOfTheDayDialog::setSaveTimeout(20);
  auto dialog = open(robot.toolkit->robotId());
  answer({0});
  dialog->textEdit()->setPlainText(QStringLiteral("Hello"));
  dialog->okButton()->click();
  ASSERT_TRUE(dialog->isSaving());

  QElapsedTimer clock;
  clock.start();
  // pump() lets the dialog's timer fire. The limit of 5000 milliseconds turns a timer that never
  // fires into a failed check instead of an endless loop.
  while (dialog->isSaving() && clock.elapsed() < 5000)
    pump();
  EXPECT_FALSE(dialog->isSaving());
  ASSERT_EQ(1u, myAsked.size());
  EXPECT_TRUE(myAsked[0].contains(QStringLiteral("did not answer")));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isModified());
  // The user can try again once the wait is over.
  EXPECT_TRUE(dialog->applyButton()->isEnabled());

  // A late answer no longer changes anything.
  robot.commander->complete(true);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isModified());
}

TEST_F(MotdTest, CancelAndTheWindowFrameAskBeforeDroppingAnEdit)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  // Runs the same steps for the Cancel button and for the window's frame, which must behave alike.
  for (const bool isFrame : {false, true})
  {
    // Each round needs a new dialog, since answering No closes the old one.
    auto dialog = open(robot.toolkit->robotId());
    dialog->textEdit()->setPlainText(QStringLiteral("Draft"));
    myAsked.clear();

    answer({2}); // Cancel: stays open with the text
    if (isFrame)
      dialog->close();
    else
      dialog->cancelButton()->click();
    EXPECT_EQ(1u, myAsked.size()) << isFrame;
    EXPECT_TRUE(dialog->isVisible()) << isFrame;
    EXPECT_EQ(QStringLiteral("Draft"), dialog->textEdit()->toPlainText());

    answer({1}); // No: closes without a second question
    if (isFrame)
      dialog->close();
    else
      dialog->cancelButton()->click();
    // The count runs on within the round: one question for Cancel and one for No. A dialog that
    // asked again while closing would make it three.
    EXPECT_EQ(2u, myAsked.size()) << isFrame;
    EXPECT_FALSE(dialog->isVisible()) << isFrame;
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    EXPECT_TRUE(robot.commander->mySent.empty());
  }
}

// Its questions closed by their window (-1) answer as Escape does: the
// closing question ("Yes", "No", "Cancel") keeps the dialog and its text,
// the switch's ("Yes", "No") drops the edit; neither sends the message.
TEST_F(MotdTest, AQuestionClosedByItsWindowSendsNothing)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  Robot &other = addRobot(QStringLiteral("Scout"), QStringLiteral("Hi"));
  auto dialog = open(robot.toolkit->robotId());
  dialog->textEdit()->setPlainText(QStringLiteral("Draft"));
  // One dialog serves both rounds here, because a closed question leaves it open with its text.
  for (const bool isFrame : {false, true})
  {
    myAsked.clear();
    answer({-1});
    if (isFrame)
      dialog->close();
    else
      dialog->cancelButton()->click();
    EXPECT_EQ(1u, myAsked.size()) << isFrame;
    EXPECT_TRUE(dialog->isVisible()) << isFrame;
    EXPECT_EQ(QStringLiteral("Draft"), dialog->textEdit()->toPlainText());
  }
  myAsked.clear();
  answer({-1});
  dialog->setRobotId(other.toolkit->robotId());
  pump();
  ASSERT_EQ(1u, myAsked.size());
  // The switch goes through although its question was closed: only the draft is lost.
  EXPECT_EQ(other.toolkit->robotId(), dialog->robotId());
  EXPECT_TRUE(robot.commander->mySent.empty());
  EXPECT_TRUE(other.commander->mySent.empty());
  EXPECT_EQ(QStringLiteral("Welcome"), robot.manager->getMessageOfTheDay());
}

TEST_F(MotdTest, TheFrameYesSavesAndClosesAfterTheAnswer)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  auto dialog = open(robot.toolkit->robotId());
  dialog->textEdit()->setPlainText(QStringLiteral("Draft"));
  answer({0});
  dialog->close();
  ASSERT_EQ(1u, robot.commander->mySent.size());
  // The close request is held back while the save runs; closing at once would leave nobody to show
  // a failure.
  EXPECT_TRUE(dialog->isVisible());
  robot.commander->complete(true);
  EXPECT_FALSE(dialog->isVisible());
  // The result is the same as after OK, though the way out was the frame.
  EXPECT_EQ(QDialog::Accepted, dialog->result());
}

TEST_F(MotdTest, ServerChangesDoNotReplaceTheTextButUpdateTheLastChange)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  auto dialog = open(robot.toolkit->robotId());
  dialog->textEdit()->setPlainText(QStringLiteral("Draft"));
  // Stands for a change made by someone else while the draft is open.
  robot.manager->setMessageOfTheDay(QStringLiteral("From elsewhere"));
  pump();
  EXPECT_EQ(QStringLiteral("Draft"), dialog->textEdit()->toPlainText());
  // Makes sure the comparison below does not pass merely because both texts are empty.
  EXPECT_FALSE(robot.manager->getMessageOfTheDayLastUpdated().isEmpty());
  EXPECT_EQ(robot.manager->getMessageOfTheDayLastUpdated(), dialog->lastUpdateLabel()->text());
}

TEST_F(MotdTest, SwitchingRobotsAsksForTheOldOneAndWaitsForARunningSave)
{
  Robot &first = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  Robot &second = addRobot(QStringLiteral("Scout"), QStringLiteral("Hi"));
  const int firstId = first.toolkit->robotId();
  const int secondId = second.toolkit->robotId();
  auto dialog = open(firstId);

  dialog->textEdit()->setPlainText(QStringLiteral("Draft"));
  answer({1}); // No
  dialog->setRobotId(secondId);
  ASSERT_EQ(1u, myAsked.size());
  // The question names the robot being left, whose edit is at stake, and not the one being turned
  // to.
  EXPECT_TRUE(myAsked[0].contains(QStringLiteral("Rover")));
  EXPECT_EQ(secondId, dialog->robotId());
  EXPECT_EQ(QStringLiteral("Hi"), dialog->textEdit()->toPlainText());

  // While a save runs the switch waits for its answer.
  dialog->textEdit()->setPlainText(QStringLiteral("Second draft"));
  dialog->applyButton()->click();
  ASSERT_TRUE(dialog->isSaving());
  dialog->setRobotId(firstId);
  // The dialog stays with the second robot for now, so the answer of the running save still finds
  // the dialog it belongs to.
  EXPECT_EQ(secondId, dialog->robotId());
  second.commander->complete(true);
  // The waiting switch may happen only once events run, so the new id is checked after pump().
  pump();
  EXPECT_EQ(firstId, dialog->robotId());
  EXPECT_EQ(QStringLiteral("Second draft"), second.manager->getMessageOfTheDay());
}

TEST_F(MotdTest, ALostConnectionClosesAnUneditedDialogAndKeepsAnEdit)
{
  Robot &robot = addRobot(QStringLiteral("Rover"), QStringLiteral("Welcome"));
  const int robotId = robot.toolkit->robotId();
  // Both dialogs show the same robot, so one lost connection tests both outcomes: the idle one
  // closes, the edited one stays so the draft can still be copied.
  auto idle = open(robotId);
  auto edited = open(robotId);
  edited->textEdit()->setPlainText(QStringLiteral("Draft"));

  // The state changes before the news is passed on, so a dialog that asks the toolkit in response
  // already finds it disconnected.
  robot.toolkit->setConnected(false);
  myEnv.handleToolkitConnectionChanged(robotId, false);
  pump();
  EXPECT_FALSE(idle->isVisible());
  EXPECT_TRUE(edited->isVisible());
  EXPECT_EQ(QStringLiteral("The connection to robot Rover has been lost."),
            edited->statusLabel()->text());
  EXPECT_FALSE(edited->okButton()->isEnabled());
  EXPECT_FALSE(edited->applyButton()->isEnabled());
}

namespace {
// Makes a wrapped heading comparable with the plain one. A break may replace a blank or stand
// inside a word, and removing all white space evens out both: "hall seven\nrobot" and "hall seven
// robot" both become "hallsevenrobot".
QString withoutBlanks(QString text)
{
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}
} // namespace

// The dialog opens large enough for its whole heading, whatever the robot's
// name: its width grows with the name within the screen, and a name wider
// than the screen breaks onto further lines, at a blank where there is one
// and anywhere else where there is none, so that nothing of it is cut off.
// A robot turned to later with a longer name grows the dialog again.
TEST_F(MotdTest, TheDialogOpensLargeEnoughForItsWholeHeading)
{
  // 500 letters without a blank force a break inside the name. The other long text has 30 times 17
  // characters less the trimmed last blank, 509 in all, and can break between words.
  const QString veryLong = QStringLiteral("r").repeated(500) + QStringLiteral(":7272");
  const QString longWords = QStringLiteral("hall seven robot ").repeated(30).trimmed();
  struct Case
  {
    const char *name;
    QString robot;
    bool isOneLine;
  };
  const Case cases[] = {
      {"short", QStringLiteral("Rover"), true},
      {"long host:port", QStringLiteral("robot-hall-7.building-b.example.org:56479"), true},
      {"UTF-8", QStringLiteral("Ρομπότ 机器人 Ünïcødé-Gerät:7272"), true},
      {"very long", veryLong, false},
      {"very long, of words", longWords, false},
  };
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The heading has to fit both when the dialog opens on the robot and when it opens on the short
  // "R2" and is turned to the robot later.
  for (bool isTurnedTo : {false, true})
  {
    for (const Case &c : cases)
    {
      SCOPED_TRACE(std::string(c.name) + (isTurnedTo ? ", turned to" : ", opened on"));
      Robot &robot = addRobot(c.robot, QStringLiteral("Welcome"));
      Robot &first = addRobot(QStringLiteral("R2"), QStringLiteral("Hi"));
      auto dialog = open((isTurnedTo ? first : robot).toolkit->robotId());
      if (isTurnedTo)
        dialog->setRobotId(robot.toolkit->robotId());
      // Sizes are only meaningful after the pending layout events have run.
      pump();
      RyQLabel *heading = dialog->titleLabel();
      const QString wanted = QStringLiteral("Robot %1's Message of the Day").arg(c.robot);
      EXPECT_EQ(withoutBlanks(heading->text()), withoutBlanks(wanted));
      EXPECT_EQ(heading->text().contains('\n'), !c.isOneLine) << heading->text().toStdString();
      // Every line shows whole, and the dialog stays within the screen.
      EXPECT_GE(heading->width(), heading->minimumSizeHint().width());
      EXPECT_GE(heading->height(), heading->sizeHint().height());
      EXPECT_LE(dialog->frameGeometry().width(), screen.width());
      EXPECT_LE(dialog->frameGeometry().height(), screen.height());
      const QFontMetrics metrics(heading->font());
      // Measures each line by the font itself, so a line that is cut off is found even if the
      // label's own size hints were too small.
      for (const QString &line : heading->text().split('\n'))
        EXPECT_LE(metrics.horizontalAdvance(line), heading->contentsRect().width())
            << line.toStdString();
      // The text box and buttons keep their room under it.
      EXPECT_GT(dialog->textEdit()->height(), 30);
      EXPECT_TRUE(dialog->okButton()->isVisible());
      dialog->close();
    }
  }
}
