// Server messages and the message of the day: packets from a scripted
// connection become boxes on the GUI thread, the user's button goes back
// to the server, and the server closes its boxes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "RyQApplication.h"
#include "RyQClientMessageMgr.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPushButton.h"
#include "RyQCheckBox.h"
#include "RyQSignalSpy.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

const char *const SERVER_ID = "127.0.0.1:7272";

class ClientMessageMgrTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    robotId = env.getNextRobotId();
    toolkit = new RyQFakeToolkit(robotId, "Kara");
    RyQRobotToolkit::setIt(toolkit);
    client.offer({"popupCreate", "popupClose", "popupClicked", "getMOTD", "MOTDUpdated",
                  "popupList"});
    mainWindow.reset(new QWidget);
    RyQApplication::getIt()->setMainWidget(mainWindow.get());
    mgr.reset(new RyQClientMessageMgr(robotId, &client, SERVER_ID));
    // A robot server's manager starts quiet; the program shows its
    // messages when the robot is the one the user works with.
    mgr->setShowMessages(true);
  }
  void TearDown() override
  {
    mgr.reset();
    ryqDeliverPostedEvents();
    RyQApplication::getIt()->setMainWidget(nullptr);
    mainWindow.reset();
    ryqDeliverPostedEvents();
    if (toolkit)
      env.removeToolkit(toolkit->robotId());
    delete toolkit.data();
  }
  void popup(uint32_t id, const char *key, const char *caption, const char *text, int icon,
             const char *b0, const char *b1, const char *b2)
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString(key);
    packet.writeString(caption);
    packet.writeString(text);
    packet.writeInt8(static_cast<int8_t>(icon));
    packet.writeString(b0);
    packet.writeString(b1);
    packet.writeString(b2);
    packet.writeInt8(0);
    packet.writeInt8(1);
    client.deliver("popupCreate", &packet);
    ryqDeliverPostedEvents();
  }
  void close(uint32_t id, const char *reason)
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString(reason);
    client.deliver("popupClose", &packet);
    ryqDeliverPostedEvents();
  }
  void motd(const char *text, qint64 changedAgo, qint64 serverAhead)
  {
    const qint64 serverNow = QDateTime::currentSecsSinceEpoch() + serverAhead;
    RyNetPacket packet;
    packet.writeString(text);
    packet.writeUInt32(static_cast<uint32_t>(serverNow - changedAgo));
    packet.writeUInt32(static_cast<uint32_t>(serverNow));
    client.deliver("getMOTD", &packet);
    ryqDeliverPostedEvents();
  }
  static QLabel *textLabel(RyQMessageBox *box)
  {
    for (QLabel *label : box->findChildren<QLabel *>())
      if (label->text() == box->text())
        return label;
    return nullptr;
  }

  RyQTestEnv env;
  int robotId = 0;
  QPointer<RyQFakeToolkit> toolkit;
  RyQTestClient client;
  std::unique_ptr<QWidget> mainWindow;
  std::unique_ptr<RyQClientMessageMgr> mgr;
};

} // namespace

TEST_F(ClientMessageMgrTest, APopUpIsShownAnsweredAndClosedByTheServer)
{
  // On start the server is asked for its pop-ups and its message.
  EXPECT_EQ(client.sentOnce("popupList").size(), 1u);
  EXPECT_EQ(client.sentOnce("getMOTD").size(), 1u);

  popup(42, "", "Battery", "<b>Dock me</b>", 7, "", "Later", "");
  QPointer<RyQMessageBox> box = mgr->findMessageBox(42);
  ASSERT_FALSE(box.isNull());
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->windowTitle(), "EnvTest - Battery");
  EXPECT_EQ(box->text(), "<b>Dock me</b>");
  ASSERT_NE(textLabel(box), nullptr);
  EXPECT_EQ(textLabel(box)->textFormat(), Qt::PlainText); // the server's text is no markup
  EXPECT_EQ(box->icon(), QMessageBox::NoIcon);            // an unknown icon is none
  EXPECT_EQ(box->buttonText(0), "OK");
  EXPECT_EQ(box->buttonText(1), "Later");
  EXPECT_TRUE(box->buttonText(2).isNull());
  EXPECT_EQ(mgr->getMessageCount(), 1);

  box->button(1)->click();
  const std::vector<RyNetPacket *> clicks = client.sentOnce("popupClicked");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0]->readUInt32(), 42u);
  EXPECT_EQ(clicks[0]->readInt8(), 1);
  // The box waits for the server.
  EXPECT_TRUE(box->isVisible());

  close(42, "Docking now");
  EXPECT_EQ(mgr->findMessageBox(42), nullptr);
  ASSERT_FALSE(box.isNull());
  EXPECT_EQ(box->text(), "Docking now");
  EXPECT_TRUE(box->closeTimer()->isActive());
  EXPECT_EQ(mgr->getMessageCount(), 0);
  // Closing again finds nothing.
  close(42, "again");
}

TEST_F(ClientMessageMgrTest, TheLargestIdIsNotTheMessageOfTheDay)
{
  motd("Welcome <i>all</i>", 60, 0);
  RyQMessageBox *motdBox = mgr->findMessageBox(RyQMessageMgr::MOTD_ID);
  ASSERT_NE(motdBox, nullptr);
  popup(4294967295u, "", "", "Last id", 1, "", "", "");
  RyQMessageBox *last = mgr->findMessageBox(4294967295LL);
  ASSERT_NE(last, nullptr);
  EXPECT_NE(last, motdBox);
  EXPECT_EQ(last->text(), "Last id");
  EXPECT_EQ(mgr->findMessageBox(RyQMessageMgr::MOTD_ID), motdBox);
  // The message of the day's text is escaped inside its frame.
  EXPECT_TRUE(motdBox->text().contains("Welcome &lt;i&gt;all&lt;/i&gt;"));
  EXPECT_TRUE(motdBox->text().contains("Robot Kara's Message of the Day"));

  // A second pop-up under an open id is dropped.
  RyQTestWarnings warnings;
  popup(4294967295u, "", "", "Again", 1, "", "", "");
  EXPECT_EQ(mgr->findMessageBox(4294967295LL)->text(), "Last id");
  EXPECT_TRUE(warnings.hasWarningStartingWith("RyQMessageMgr::showMessage() ID = 4294967295"));
}

TEST_F(ClientMessageMgrTest, SilencedPopUpsAreKeptPerServer)
{
  const QString key = RyQClientMessageMgr::toStoredKey(SERVER_ID, "quiet");
  EXPECT_EQ(key, "/Server_127.0.0.1:7272_quiet");
  // Whatever the server's key, it stays one name of its own server.
  EXPECT_EQ(RyQClientMessageMgr::toStoredKey(SERVER_ID, "/../MainWindow/x"),
            "/Server_127.0.0.1:7272_.._MainWindow_x");
  EXPECT_NE(RyQClientMessageMgr::toStoredKey("other:1", "quiet"), key);

  popup(7, "quiet", "", "Once", 2, "", "", "");
  auto *box = qobject_cast<RyQOptionalMessageBox *>(mgr->findMessageBox(7));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->settingsKey(), key);
  ASSERT_NE(box->doNotShowCheckBox(), nullptr);
  box->doNotShowCheckBox()->setChecked(true);
  close(7, "bye");
  box->hide(); // the choice is stored when the box goes
  EXPECT_FALSE(RyQOptionalMessageBox::isShowMessage(key));

  popup(8, "quiet", "", "Twice", 2, "", "", "");
  EXPECT_EQ(mgr->findMessageBox(8), nullptr);
  // Another server's pop-up with the same key is still shown.
  RyQClientMessageMgr other(robotId, &client, "other:1");
  EXPECT_TRUE(RyQOptionalMessageBox::isShowMessage(RyQClientMessageMgr::toStoredKey("other:1", "quiet")));
}

TEST_F(ClientMessageMgrTest, MessageOfTheDayWordingDismissalAndClearing)
{
  RyQSignalSpy changes(mgr.get(), &RyQMessageMgr::messageOfTheDayChanged);
  // A server clock three hours ahead: changed a minute ago is today.
  motd("Lab closed at 6", 60, 3 * 3600);
  EXPECT_EQ(changes.size(), 1);
  EXPECT_TRUE(mgr->getMessageOfTheDayLastUpdated().startsWith("(Last updated today: "))
      << mgr->getMessageOfTheDayLastUpdated().toStdString();
  RyQMessageBox *box = mgr->findMessageBox(RyQMessageMgr::MOTD_ID);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());

  box->button(0)->click();
  EXPECT_FALSE(box->isVisible());
  motd("Lab closed at 6", 60, 0); // the same text does not come back
  EXPECT_FALSE(box->isVisible());
  motd("Lab open", 2 * 86400, 0);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(mgr->getMessageOfTheDayLastUpdated().startsWith("(Last updated 2 days ago: "));

  // Blanks only: the message is cleared and its box closes.
  motd(" \n\t ", 0, 0);
  EXPECT_EQ(mgr->getMessageOfTheDay(), "");
  EXPECT_TRUE(box->closeTimer()->isActive());
}

TEST_F(ClientMessageMgrTest, HiddenMessagesWaitUntilAskedFor)
{
  RyQSignalSpy pending(mgr.get(), &RyQMessageMgr::messagePending);
  RyQSignalSpy closed(mgr.get(), &RyQMessageMgr::messageClosed);
  mgr->setShowMessages(false);
  popup(5, "", "", "Later please", 1, "", "", "");
  ASSERT_EQ(pending.size(), 1);
  EXPECT_EQ(pending[0][1].toLongLong(), 5);
  RyQMessageBox *box = mgr->findMessageBox(5);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isVisible());
  mgr->showPendingMessage(5);
  EXPECT_TRUE(box->isVisible());
  close(5, "gone");
  ASSERT_EQ(closed.size(), 1);
  EXPECT_EQ(closed[0][1].toLongLong(), 5);

  // A central server's manager always shows.
  RyQClientMessageMgr central(robotId, &client, SERVER_ID, true);
  central.setShowMessages(false);
  EXPECT_TRUE(central.isShowMessages());
}
