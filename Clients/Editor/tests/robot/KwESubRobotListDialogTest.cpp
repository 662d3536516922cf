// The sub-robot list dialog: the robots of a central server that use the
// edited map, kept current as robots come and go; a robot without a
// toolkit is connected only after the user agreed to send the central
// server's login to the address the server gave for it.

#include <gtest/gtest.h>

#include <QPointer>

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

} // namespace
