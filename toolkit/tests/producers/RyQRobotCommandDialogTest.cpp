// The custom-command registry of the commander, and the command dialog
// and controls that send a server's custom commands through the networked
// commander (packets read back from the test connection).
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "RyQClientRobotCommander.h"
#include "RyQComboBox.h"
#include "RyQPushButton.h"
#include "RyQRobotCommandControls.h"
#include "RyQRobotCommandDialog.h"
#include "RyQSignalSpy.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

/// A networked toolkit whose command-list handlers the test calls.
class CommandListToolkit : public RyQTestNetToolkit
{
public:
  using RyQTestNetToolkit::RyQTestNetToolkit;
  using RyQClientRobotToolkit::handleListCommands;
  using RyQClientRobotToolkit::handleListStringCommands;
};

// Builds a command-list packet as a handler expects to read it: a 16-bit count, then a name and a
// description for each command. The default count of -1 writes the true number of pairs; a count
// of zero or more is written as given, so one pair with count 60000 makes a header that promises
// far more than follows.
RyNetPacket commandList(std::initializer_list<std::pair<const char *, const char *>> commands,
                        int count = -1)
{
  RyNetPacket packet;
  packet.writeUInt16(static_cast<uint16_t>(count >= 0 ? count : int(commands.size())));
  for (const auto &command : commands)
  {
    packet.writeString(command.first);
    packet.writeString(command.second);
  }
  // The handlers get this packet directly, not over a connection, so it is closed and its read
  // position put back to the start; otherwise reading would not begin at the count.
  packet.finish();
  packet.resetRead();
  return packet;
}

// Robot 7 with a networked commander on a test client that keeps the packets it is given, so a
// test can drive the dialog and then compare what went out. The dialogs find the robot by its id
// alone, which is why the toolkit is registered before any dialog is made.
class RobotCommandDialogTest : public ::testing::Test
{
protected:
  RobotCommandDialogTest()
  {
    myClient.offer({"stopHere", "say", "beep", "setSpeed"});
    myToolkit = new RyQFakeToolkit(7, "Kara");
    RyQRobotToolkit::setIt(myToolkit);
    myCommander = new RyQClientRobotCommander(7, "robohost:7000", &myClient);
    myToolkit->myCommander = myCommander;
    // Announced in this order by the server; listed sorted.
    myCommander->addCustomCommand("stopHere", "Stops where it stands.", false);
    // The markup in this description is there to show later that it reaches the label as plain
    // text; the last argument says that the command needs a parameter.
    myCommander->addCustomCommand("say", "Speaks the <b>text</b>.", true);
    // A null description on purpose: the registry must hand it back as an empty string that is not
    // null.
    myCommander->addCustomCommand("beep", QString(), false);
    myCommander->addCustomCommand("setSpeed", "Top speed in mm/s.", true);
  }
  ~RobotCommandDialogTest() override
  {
    // The toolkit leaves the registry before it is deleted, so no lookup of id 7 can find a dead
    // object. Pending events are delivered inside this body, while the client and the environment,
    // being members, still exist.
    myEnv.removeToolkit(7);
    delete myToolkit;
    myCommander->destroy();
    ryqDeliverPostedEvents();
  }

  /// Each custom request sent: its name, and its text field when it has
  /// one.
  QStringList sent()
  {
    // Turns each kept packet back into text, such as "stopHere" for one without data or "say(word
    // 1)" for one with a string. Reading moves a packet's read position, so it is reset each time
    // and the method can be called again.
    QStringList result;
    for (RyNetPacket &packet : myClient.mySent)
    {
      const char *name = myClient.getDataName(packet.getCommand());
      QString line = QString::fromLatin1(name != nullptr ? name : "?");
      packet.resetRead();
      if (packet.getDataLength() > 0)
      {
        char text[600];
        packet.bufToStr(text, sizeof(text));
        line += "(" + QString::fromUtf8(text) + ")";
      }
      result.append(line);
    }
    return result;
  }

  RyQTestEnv myEnv;
  RyQTestClient myClient;
  RyQFakeToolkit *myToolkit;
  RyQClientRobotCommander *myCommander;
};

} // namespace

// The second "say" differs in both description and flag, so the later checks show that a refused
// duplicate overwrites neither.
TEST_F(RobotCommandDialogTest, TheRegistryKeepsTheFirstAnnouncementInOrder)
{
  RyQTestWarnings warnings;
  EXPECT_FALSE(myCommander->addCustomCommand("say", "Other.", false));
  EXPECT_FALSE(myCommander->addCustomCommand("", "Nameless.", false));
  EXPECT_EQ(myCommander->customCommands(), (QStringList{"stopHere", "say", "beep", "setSpeed"}));
  EXPECT_EQ(myCommander->customCommandCount(), 4);
  EXPECT_TRUE(myCommander->isParamRequired("say"));
  EXPECT_EQ(myCommander->commandDescription("say"), "Speaks the <b>text</b>.");
  EXPECT_TRUE(myCommander->isCommandValid("beep"));
  EXPECT_FALSE(myCommander->isCommandValid(""));
  // An unknown name reads as neutral, with an assertion report; an empty
  // description is never null.
  EXPECT_FALSE(myCommander->isCommandValid("fly"));
  EXPECT_FALSE(myCommander->isParamRequired("fly"));
  EXPECT_FALSE(myCommander->commandDescription("beep").isNull());
  EXPECT_FALSE(myCommander->commandDescription("fly").isNull());
  // The count covers the whole test, because the warnings are caught from its first line. It is
  // lower than the number of lookups of unknown names above, so not every such lookup raises this
  // report.
  EXPECT_EQ(warnings.assertCount("info != NULL"), 2);
}

TEST_F(RobotCommandDialogTest, ChoosingACommandSetsTheParameterSendAndDescription)
{
  RyQRobotCommandDialog dialog(7, QIcon(), QPixmap(), QPixmap(), "Commands", nullptr, nullptr,
                               false, Qt::WindowFlags(), false);
  RyQRobotCommandControls *controls = dialog.getControls();
  RyQComboBox *commands = controls->getCommandCombo();
  RyQComboBox *params = controls->getParamCombo();
  // The spy is attached after the dialog has already chosen "beep", so that first description is
  // not among the recorded calls.
  RyQSignalSpy descriptions(controls, &RyQRobotCommandControls::descriptionChanged);
  EXPECT_EQ(dialog.robotId(), 7);
  EXPECT_EQ(dialog.windowTitle(), "EnvTest - Kara");
  ASSERT_EQ(commands->count(), 4);
  QStringList listed;
  for (int i = 0; i < commands->count(); ++i)
    listed.append(commands->itemText(i));
  EXPECT_EQ(listed, (QStringList{"beep", "say", "setSpeed", "stopHere"}));
  // The first, "beep", takes no argument.
  EXPECT_TRUE(commands->isEnabled());
  EXPECT_FALSE(params->isEnabled());
  EXPECT_TRUE(dialog.getSendButton()->isEnabled());

  // The steps run in order on one dialog, and each starts from the state the one before left
  // behind.
  struct Step
  {
    const char *command;
    const char *typed;  // null: nothing typed
    bool paramEnabled;
    bool sendEnabled;
  };
  const Step steps[] = {
      {"say", nullptr, true, false}, // no argument yet
      {"say", "   ", true, false},   // white space only
      {"say", " hello ", true, true},
      {"stopHere", nullptr, false, true},
      {"say", nullptr, true, true}, // the last argument comes back
  };
  for (const Step &step : steps)
  {
    commands->setCurrentIndex(commands->findText(step.command));
    if (step.typed != nullptr)
      params->setEditText(step.typed);
    // A null typed text may be streamed here: GoogleTest prints a null C string as "(null)".
    EXPECT_EQ(params->isEnabled(), step.paramEnabled) << step.command << step.typed;
    EXPECT_EQ(dialog.getSendButton()->isEnabled(), step.sendEnabled) << step.command << step.typed;
  }
  // The argument comes back with its blanks, as typed; they are only stripped from what is sent.
  EXPECT_EQ(params->currentText(), " hello ");
  commands->setCurrentIndex(commands->findText("stopHere"));
  EXPECT_EQ(params->currentText(), "") << "a command without argument empties the list's text";

  // Each change of command brings its description once; the server's
  // text is shown as it stands, never as rich text.
  QStringList texts;
  for (const QVariantList &call : descriptions.myCalls)
    texts.append(call[0].toString());
  // Four descriptions for six selections: choosing "say" again in the second and third steps
  // changes nothing, which leaves say, stopHere, say and the last stopHere.
  EXPECT_EQ(texts, (QStringList{"Speaks the <b>text</b>.", "Stops where it stands.",
                                "Speaks the <b>text</b>.", "Stops where it stands."}));
  EXPECT_EQ(dialog.getDescriptionLabel()->text(), "Stops where it stands.");
  EXPECT_EQ(dialog.getDescriptionLabel()->textFormat(), Qt::PlainText);
}

TEST_F(RobotCommandDialogTest, SendingGoesOutByNameAndKeepsTenArguments)
{
  RyQRobotCommandDialog dialog(7, QIcon(), QPixmap(), QPixmap(), "Commands", nullptr, nullptr,
                               false, Qt::WindowFlags(), false);
  RyQRobotCommandControls *controls = dialog.getControls();
  RyQComboBox *commands = controls->getCommandCombo();
  RyQComboBox *params = controls->getParamCombo();
  RyQSignalSpy commandsSent(myCommander, &RyQRobotCommander::robotCommandSent);

  commands->setCurrentIndex(commands->findText("stopHere"));
  dialog.getSendButton()->click();
  commands->setCurrentIndex(commands->findText("say"));
  // Eleven different arguments, one more than the list keeps, so "word 1" is the one to drop out.
  // Each is typed with blanks around it and must go out without them.
  for (int i = 1; i <= 11; ++i)
  {
    params->setEditText(QString("  word %1 ").arg(i));
    dialog.getSendButton()->click();
  }
  // An argument sent before does not move in the list.
  params->setEditText("word 5");
  dialog.getSendButton()->click();
  EXPECT_EQ(params->currentText(), "word 5");

  QStringList expected{"stopHere"};
  for (int i = 1; i <= 11; ++i)
    expected.append(QString("say(word %1)").arg(i));
  expected.append("say(word 5)");
  EXPECT_EQ(sent(), expected);
  QStringList history;
  // Newest first, from "word 11" down to "word 2". "word 5" was sent twice, yet it stands once and
  // in its old place.
  for (int i = 11; i >= 2; --i)
    history.append(QString("word %1").arg(i));
  EXPECT_EQ(controls->getParamHistory(), history);
  EXPECT_EQ(params->count(), 10);
  EXPECT_EQ(params->itemText(0), "word 11");
  EXPECT_EQ(params->lineEdit()->maxLength(), RyQRobotCommandControls::MAX_PARAM_LENGTH);

  ryqDeliverPostedEvents();
  // One "stopHere", eleven numbered words and the repeated "word 5" make 13.
  ASSERT_EQ(commandsSent.size(), 13);
  EXPECT_EQ(commandsSent.myCalls[0][0].toInt(), RyQRobotCommander::CUSTOM_COMMAND);
}

TEST_F(RobotCommandDialogTest, ARobotWithoutCommandsOrCommanderOffersNothing)
{
  RyQFakeToolkit bare(8, "Bare");
  // This toolkit lives on the stack, so it has to be unregistered by hand before the test returns;
  // the fixture only removes robot 7.
  RyQRobotToolkit::setIt(&bare);
  RyQTestClient client;
  RyQClientRobotCommander *commander = new RyQClientRobotCommander(8, "robohost:7001", &client);
  bare.myCommander = commander;

  RyQRobotCommandDialog dialog(8, QIcon(), QPixmap(), QPixmap(), "Commands", nullptr, nullptr,
                               false, Qt::WindowFlags(), false);
  RyQComboBox *commands = dialog.getControls()->getCommandCombo();
  EXPECT_EQ(commands->count(), 0);
  EXPECT_FALSE(commands->isEnabled());
  EXPECT_FALSE(dialog.getSendButton()->isEnabled());

  // Back to a robot with commands, then to one whose commander is gone.
  dialog.setRobotId(7);
  EXPECT_EQ(commands->count(), 4);
  EXPECT_TRUE(commands->isEnabled());
  // Only the toolkit's pointer is cleared. The commander itself lives on and is destroyed at the
  // end through the local pointer, before the client whose address it was given.
  bare.myCommander = nullptr;
  {
    RyQTestWarnings warnings;
    dialog.setRobotId(8);
    // Counted before the send below, so the one report belongs to the change of robot.
    EXPECT_EQ(warnings.assertCount("commander != NULL"), 1);
    // Called directly because a click on a disabled button does nothing in Qt and would not reach
    // the handler. With no commander it must send nothing, which the two checks for empty packet
    // lists confirm for both robots.
    dialog.getControls()->handleSend();
    EXPECT_EQ(dialog.robotId(), 8);
  }
  EXPECT_EQ(commands->count(), 0);
  EXPECT_FALSE(commands->isEnabled());
  EXPECT_FALSE(dialog.getControls()->getParamCombo()->isEnabled());
  EXPECT_FALSE(dialog.getSendButton()->isEnabled());
  EXPECT_TRUE(client.mySent.empty());
  EXPECT_TRUE(sent().isEmpty());

  myEnv.removeToolkit(8);
  commander->destroy();
  ryqDeliverPostedEvents();
}

TEST_F(RobotCommandDialogTest, TheDialogFollowsTheCurrentRobot)
{
  // Opened before any robot is chosen, then following the current robot
  // to one and back to none (the robot went away): without a robot it
  // offers nothing, and none of it is a fault.
  RyQTestWarnings warnings;
  // Id 0 stands for no robot. The last argument is true only in this test, where the dialog must
  // change robot through the environment alone, without a call to setRobotId.
  RyQRobotCommandDialog dialog(0, QIcon(), QPixmap(), QPixmap(), "Commands", nullptr, nullptr,
                               false, Qt::WindowFlags(), true);
  RyQComboBox *commands = dialog.getControls()->getCommandCombo();
  EXPECT_FALSE(commands->isEnabled());
  myEnv.setCurrentRobotId(7);
  EXPECT_EQ(dialog.robotId(), 7);
  EXPECT_EQ(commands->count(), 4);
  EXPECT_TRUE(commands->isEnabled());
  myEnv.setCurrentRobotId(0);
  EXPECT_EQ(dialog.robotId(), 0);
  EXPECT_EQ(commands->count(), 0);
  EXPECT_FALSE(commands->isEnabled());
  EXPECT_FALSE(dialog.getSendButton()->isEnabled());
  // Having no robot is a normal state and raises no report, unlike a robot whose commander is
  // missing, which raises one in the test before.
  EXPECT_EQ(warnings.assertLines(), "");
}

TEST(RyQClientRobotToolkitCommands, TheServersListsFillTheCommanderAndALyingCountIsRefused)
{
  RyQTestEnv env;
  // Held by a pointer so that the toolkit can be destroyed before the test ends, with the
  // environment still there while the events it leaves are delivered.
  std::unique_ptr<CommandListToolkit> owner(new CommandListToolkit(env));
  CommandListToolkit &toolkit = *owner;
  toolkit.offer({"listCommands", "listStringCommands"});
  RyQRobotCommander *commander = toolkit.getRobotCommander();
  ASSERT_NE(commander, nullptr);

  // Which handler takes a list decides the flag: commands from the plain list need no parameter,
  // those from the string list do. Both lists add to the same registry, in order of arrival.
  RyNetPacket plain = commandList({{"dock", "Goes to the dock."}, {"undock", ""}});
  toolkit.handleListCommands(&plain);
  RyNetPacket withText = commandList({{"say", "Speaks."}});
  toolkit.handleListStringCommands(&withText);
  {
    RyQTestWarnings warnings;
    // 60000 records announced, one present: nothing is taken.
    RyNetPacket lying = commandList({{"fly", "Flies."}}, 60000);
    toolkit.handleListCommands(&lying);
    // One warning for the whole packet. The record that is present is dropped too, so "fly" must
    // be missing below while the three earlier commands stay.
    EXPECT_EQ(warnings.warnings().size(), 1);
  }
  EXPECT_EQ(commander->customCommands(), (QStringList{"dock", "undock", "say"}));
  EXPECT_FALSE(commander->isParamRequired("dock"));
  EXPECT_TRUE(commander->isParamRequired("say"));
  EXPECT_EQ(commander->commandDescription("dock"), "Goes to the dock.");
  owner.reset();
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}
