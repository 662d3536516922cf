// The sub-robot list dialog: the robots of a central server that use the
// edited map, kept current as robots come and go; a robot without a
// toolkit is connected only after the user agreed to send the central
// server's login to the address the server gave for it; an entry naming a
// server the editor works with already is that connection.

#include <gtest/gtest.h>

#include <QPointer>

#include <functional>
#include <memory>

#include "KwEClientRobotToolkit.h"
#include "KwEClientSubRobotToolkit.h"
#include "KwESubRobotListDialog.h"
#include "KwETestSupport.h"
#include "RyQListBox.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQSubRobotListData.h"
#include "RyQTestEnv.h"

namespace {

/// The editor's networked toolkit of a central server whose robot list a
/// test fills.
class CentralToolkit : public KwEClientRobotToolkit
{
public:
  explicit CentralToolkit(int robotId)
    : KwEClientRobotToolkit(robotId, RyQUserInfo("ann", "s3cret"),
                            RyQRobotServerInfo("127.0.0.1", 7399, "Hub"))
  {
    myList = new RyQSubRobotListData(robotId, nullptr);
    mySubRobotListData = myList;
  }
  ~CentralToolkit() override
  {
    mySubRobotListData = nullptr;
    delete myList;
  }
  RyQSubRobotListData *myList;
};

class KwESubRobotListDialogTest : public ::testing::Test
{
protected:
  KwESubRobotListDialogTest()
  {
    myId = myEnv.getNextRobotId();
    myCentral = std::make_unique<CentralToolkit>(myId);
    RyQRobotToolkit::setIt(myCentral.get());
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      myQuestions << box->text();
      return myAnswer;
    });
  }
  ~KwESubRobotListDialogTest() override
  {
    RyQMessageBox::setAnswerHook({});
    for (int id : myEnv.getRobotIds(false))
      if (id != myId)
        myEnv.removeToolkit(id, true);
    myEnv.removeToolkit(myId);
    myCentral.reset();
    ryqDeliverPostedEvents();
  }
  void addRobot(const char *name, int port, const char *map)
  {
    myCentral->myList->append(RyQRobotServerInfo("127.0.0.1", port, name));
    if (map != nullptr)
      myCentral->myList->setMapName(name, map);
  }
  QStringList entries(KwESubRobotListDialog &dialog)
  {
    QStringList names;
    for (int i = 0; i < dialog.listBox()->count(); ++i)
      names << dialog.listBox()->item(i)->text();
    return names;
  }

  RyQTestEnv myEnv;
  int myId = 0;
  std::unique_ptr<CentralToolkit> myCentral;
  QStringList myQuestions;
  int myAnswer = 1;
};

TEST_F(KwESubRobotListDialogTest, ListsTheRobotsOnTheEditedMapAndFollowsThem)
{
  myCentral->myList->setHasMapNames(true);
  addRobot("Zed", 7301, "maps/lab.map");
  addRobot("Amy", 7302, "maps/lab.map");
  addRobot("Other", 7303, "maps/hall.map");
  myCentral->myList->setInitialized(true);
  ryqDeliverPostedEvents();
  KwESubRobotListDialog dialog("Zed", "/maps/lab.map", myId, "Test");
  ASSERT_NE(dialog.listBox(), nullptr);
  EXPECT_EQ(entries(dialog), QStringList({"Amy", "Zed"}));
  EXPECT_EQ(dialog.listBox()->currentItem()->text(), "Zed");
  EXPECT_EQ(dialog.messageText(), "Please select a robot:\n");
  EXPECT_TRUE(dialog.okButton()->isEnabled());

  // A robot whose map changes to the edited one joins; one changing away
  // leaves; the last one leaving disables OK.
  myCentral->myList->setMapName("Other", "maps/lab.map");
  ryqDeliverPostedEvents();
  EXPECT_EQ(entries(dialog), QStringList({"Amy", "Other", "Zed"}));
  myCentral->myList->setMapName("Amy", "maps/hall.map");
  myCentral->myList->remove(RyQRobotServerInfo("127.0.0.1", 7303, "Other"));
  myCentral->myList->remove(RyQRobotServerInfo("127.0.0.1", 7301, "Zed"));
  ryqDeliverPostedEvents();
  EXPECT_TRUE(entries(dialog).isEmpty());
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  EXPECT_TRUE(dialog.messageText().startsWith("No robots connected to central server Hub"));
  EXPECT_TRUE(dialog.messageText().contains("using map lab.map."));
  myCentral->myList->append(RyQRobotServerInfo("127.0.0.1", 7301, "Zed"));
  myCentral->myList->setMapName("Zed", "maps/lab.map");
  ryqDeliverPostedEvents();
  EXPECT_EQ(entries(dialog), QStringList({"Zed"}));
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  EXPECT_EQ(dialog.messageText(), "Please select a robot:\n");
}

TEST_F(KwESubRobotListDialogTest, AServerWithoutRobotsSaysSo)
{
  KwESubRobotListDialog dialog("", "/maps/lab.map", myId, "Test");
  EXPECT_TRUE(dialog.messageText().startsWith(
      "There are currently no robots connected to central server Hub."));
  EXPECT_FALSE(dialog.okButton()->isEnabled());
}

TEST_F(KwESubRobotListDialogTest, TheLoginGoesToARobotOnlyAfterTheUserAgreed)
{
  addRobot("Amy", 7302, nullptr);
  myCentral->myList->setInitialized(true);
  ryqDeliverPostedEvents();
  KwESubRobotListDialog dialog("", "/maps/lab.map", myId, "Test");
  ASSERT_EQ(entries(dialog), QStringList({"Amy"}));

  myAnswer = 1;
  dialog.accept();
  ASSERT_EQ(myQuestions.size(), 1);
  EXPECT_TRUE(myQuestions[0].contains("Amy at 127.0.0.1, port 7302"));
  EXPECT_TRUE(myQuestions[0].contains("user ann"));
  EXPECT_FALSE(myQuestions[0].contains("s3cret"));
  EXPECT_EQ(myEnv.getRobotIds(false), QList<int>({myId}));
  EXPECT_TRUE(dialog.okButton()->isEnabled());

  myAnswer = 0;
  dialog.accept();
  const QList<int> ids = myEnv.getRobotIds(false);
  ASSERT_EQ(ids.size(), 2);
  auto *robot = dynamic_cast<KwEClientSubRobotToolkit *>(
      RyQRobotToolkit::getIt(ids[0] == myId ? ids[1] : ids[0]));
  ASSERT_NE(robot, nullptr);
  EXPECT_STREQ(robot->userInfo().getUserName(), "ann");
  EXPECT_EQ(robot->getParentRobotId(), myId);
  // Nothing listens there: the toolkit's error shows and OK comes back.
  EXPECT_TRUE(kweWaitFor([&] { return dialog.okButton()->isEnabled(); }));
  EXPECT_FALSE(dialog.statusText().trimmed().isEmpty());
  // Shut down and deleted here: left to the environment's later round, it
  // would outlive this test's environment (a leak once other tests follow).
  QPointer<KwEClientSubRobotToolkit> guard(robot);
  const int robotId = robot->robotId();
  robot->startNonBlockingShutdown();
  robot->finishNonBlockingShutdown();
  myEnv.removeToolkit(robotId);
  delete guard.data();
}

// An entry that names a server the editor works with already, under a
// name of its own: picking it gives that connection (at once, or once it
// is up), asks nothing and logs in nowhere again.  Where that connection
// has gone, the entry is a robot to connect to as any other.
TEST_F(KwESubRobotListDialogTest, AnEntryNamingAServerInUseGivesThatConnection)
{
  enum Held
  {
    UP,
    COMING_UP,
    COMING_UP_THEN_FAILING,
    SHUT_DOWN
  };
  const struct
  {
    const char *what;
    const char *entry;
    int port;
    Held held;
  } cases[] = {
      {"the central server itself", "Hub-again", 7399, COMING_UP},
      {"a robot connected", "Alma-twin", 7310, UP},
      {"a robot still connecting", "Alma-twin", 7310, COMING_UP},
      {"a robot connecting that fails, then Cancel", "Alma-twin", 7310, COMING_UP_THEN_FAILING},
      {"a robot whose connection was shut down", "Alma-twin", 7310, SHUT_DOWN},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    myQuestions.clear();
    myAnswer = 1;
    // Alma, connected directly, at the address the entry gives.
    const int almaId = myEnv.getNextRobotId();
    auto *alma = new KwEClientRobotToolkit(almaId, RyQUserInfo("ann", ""),
                                           RyQRobotServerInfo("127.0.0.1", 7310, "Alma"));
    RyQRobotToolkit::setIt(alma);
    if (c.held == UP)
    {
      alma->setConnected(true);
      alma->setInit(true);
    }
    if (c.held == SHUT_DOWN)
      alma->startNonBlockingShutdown();
    addRobot(c.entry, c.port, nullptr);
    myCentral->myList->setInitialized(true);
    ryqDeliverPostedEvents();
    const int heldId = c.port == 7399 ? myId : almaId;
    const QList<int> idsBefore = myEnv.getRobotIds(false);

    {
      KwESubRobotListDialog dialog("", "/maps/lab.map", myId, "Test");
      ASSERT_EQ(entries(dialog), QStringList({c.entry}));
      dialog.accept();
      ryqDeliverPostedEvents();
      if (c.held == SHUT_DOWN)
      {
        // Asked as for any robot; the user says no.
        EXPECT_EQ(myQuestions.size(), 1);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
      }
      else
      {
        EXPECT_TRUE(myQuestions.isEmpty()) << myQuestions.join('\n').toStdString();
        if (c.held != UP && c.port == 7399)
        {
          // The central server's own connection comes up.
          EXPECT_NE(dialog.result(), QDialog::Accepted);
          myCentral->setConnected(true);
          myCentral->setInit(true);
          ryqDeliverPostedEvents();
        }
        else if (c.held == COMING_UP)
        {
          EXPECT_NE(dialog.result(), QDialog::Accepted) << "accepted before the robot is up";
          EXPECT_FALSE(dialog.okButton()->isEnabled());
          alma->setStatusMessage("Connecting to Alma");
          ryqDeliverPostedEvents();
          EXPECT_EQ(dialog.statusText(), "Connecting to Alma");
          alma->setConnected(true);
          alma->setInit(true);
          ryqDeliverPostedEvents();
        }
        else if (c.held == COMING_UP_THEN_FAILING)
        {
          alma->setErrorMessage("Alma refused the login");
          ryqDeliverPostedEvents();
          EXPECT_EQ(dialog.statusText(), "Alma refused the login");
          EXPECT_TRUE(dialog.okButton()->isEnabled()) << "the user may try again or cancel";
          dialog.reject();
          EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
        if (c.held != COMING_UP_THEN_FAILING)
        {
          EXPECT_EQ(dialog.result(), QDialog::Accepted);
          EXPECT_EQ(dialog.getSelectedRobotId(), heldId);
        }
      }
      EXPECT_EQ(myEnv.getRobotIds(false), idsBefore) << "a second connection was made";
    }

    myCentral->myList->remove(RyQRobotServerInfo("127.0.0.1", c.port, c.entry));
    ryqDeliverPostedEvents();
    myCentral->myList->setInitialized(false);
    myCentral->setInit(false);
    myCentral->setConnected(false);
    QPointer<KwEClientRobotToolkit> guard(alma);
    if (!alma->isShutdownStarted())
      alma->startNonBlockingShutdown();
    alma->finishNonBlockingShutdown();
    myEnv.removeToolkit(almaId);
    delete guard.data();
    ryqDeliverPostedEvents();
  }
}

} // namespace
