// Server messages and the message of the day: packets from a scripted
// connection become boxes on the GUI thread, the user's button goes back
// to the server, and the server closes its boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "RyQApplication.h"
#include "RyQClientMessageMgr.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPushButton.h"
#include "RyQCheckBox.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEventCounter.h"
#include "RyQSignalSpy.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"
#include "RyQTestMessageBoxes.h"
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
    arrive(id, key, caption, text, icon, b0, b1, b2);
    ryqDeliverPostedEvents();
  }
  /// A pop-up that arrives without the GUI thread having handled it yet.
  void arrive(uint32_t id, const char *key, const char *caption, const char *text, int icon,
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
  }
  void close(uint32_t id, const char *reason)
  {
    closeArrives(id, reason);
    ryqDeliverPostedEvents();
  }
  /// A close that arrives without the GUI thread having handled it yet.
  void closeArrives(uint32_t id, const char *reason)
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString(reason);
    client.deliver("popupClose", &packet);
  }
  /// The closing boxes' two seconds are over: they go, and boxes freed
  /// take the messages that wait.
  static void endClosings()
  {
    ryqEndClosingBoxes();
    ryqDeliverPostedEvents();
    ryqDeliverPostedEvents();
  }
  /// The clicks the server received, as "id:button".
  QStringList clicks()
  {
    QStringList result;
    for (RyNetPacket *packet : client.sentOnce("popupClicked"))
    {
      packet->resetRead();
      const uint32_t id = packet->readUInt32();
      result << QString("%1:%2").arg(id).arg(packet->readInt8());
    }
    return result;
  }
  void motd(const char *text, qint64 changedAgo, qint64 serverAhead)
  {
    motdArrives(text, changedAgo, serverAhead);
    ryqDeliverPostedEvents();
  }
  /// A message of the day that arrives without the GUI thread having
  /// handled it yet.
  void motdArrives(const char *text, qint64 changedAgo, qint64 serverAhead)
  {
    const qint64 serverNow = QDateTime::currentSecsSinceEpoch() + serverAhead;
    RyNetPacket packet;
    packet.writeString(text);
    packet.writeUInt32(static_cast<uint32_t>(serverNow - changedAgo));
    packet.writeUInt32(static_cast<uint32_t>(serverNow));
    client.deliver("getMOTD", &packet);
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

/// A manager that, the first time it lets its lock go while the watched
/// message is on its way to a box or the waiting (neither posted, nor up,
/// nor waiting), lets the server's close of it arrive: the moment a close
/// from the network thread can come in.
class CloseOnTheWayMgr : public RyQClientMessageMgr
{
public:
  using RyQClientMessageMgr::RyQClientMessageMgr;

  qint64 watched = -1;
  std::function<void()> onTheWay;

protected:
  void unlock() override
  {
    RyQClientMessageMgr::unlock();
    if (watched < 0 || myMessages.count(watched) != 0 || myWaitingById.count(watched) != 0 ||
        myPostedShowIds.count(watched) != 0)
      return;
    watched = -1;
    onTheWay();
  }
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

  // Hidden boxes count as boxes up: a flood makes no more of them, and
  // only those are announced.
  endClosings();
  pending.myCalls.clear();
  for (uint32_t id = 10; id < 30; ++id)
    arrive(id, "", "", "Quietly", 1, "", "", "");
  ryqDeliverPostedEvents();
  ryqDeliverPostedEvents();
  EXPECT_EQ(ryqMessageBoxes().size(), RyQMessageMgr::MAX_OPEN_BOXES);
  EXPECT_EQ(pending.size(), RyQMessageMgr::MAX_OPEN_BOXES);
  EXPECT_EQ(mgr->getWaitingMessageCount(), 17);
  mgr->showAllMessages();
  for (RyQMessageBox *box : ryqMessageBoxes())
    EXPECT_TRUE(box->isVisible());

  // A central server's manager always shows.
  RyQClientMessageMgr central(robotId, &client, SERVER_ID, true);
  central.setShowMessages(false);
  EXPECT_TRUE(central.isShowMessages());
}

TEST_F(ClientMessageMgrTest, AFloodOfPopUpsOpensAFewBoxesTheRestWaitAndTheServersClosesTakeThem)
{
  const int flood = 400;
  for (int id = 1; id <= flood; ++id)
    arrive(static_cast<uint32_t>(id), "", "Question", "Proceed?", 4, "", "", "");
  ryqDeliverPostedEvents();
  ryqDeliverPostedEvents();

  // Three boxes, set off from each other; the rest wait, and the boxes
  // say how many.
  ASSERT_EQ(ryqMessageBoxes().size(), RyQMessageMgr::MAX_OPEN_BOXES);
  EXPECT_EQ(mgr->getOpenBoxCount(), 3);
  EXPECT_EQ(mgr->getWaitingMessageCount(), flood - 3);
  EXPECT_EQ(mgr->getMessageCount(), flood);
  QPointer<RyQMessageBox> boxes[4] = {nullptr, mgr->findMessageBox(1), mgr->findMessageBox(2),
                                      mgr->findMessageBox(3)};
  for (int i = 1; i <= 3; ++i)
  {
    ASSERT_FALSE(boxes[i].isNull()) << i;
    EXPECT_TRUE(boxes[i]->isVisible()) << i;
    EXPECT_EQ(boxes[i]->windowTitle(), "EnvTest - Question (397 more waiting)");
  }
  EXPECT_NE(boxes[1]->pos(), boxes[2]->pos());
  EXPECT_NE(boxes[2]->pos(), boxes[3]->pos());
  EXPECT_TRUE(mgr->isMessageWaiting(4));
  EXPECT_EQ(mgr->findMessageBox(4), nullptr);

  // A second message under a waiting id is dropped as under an open one.
  {
    RyQTestWarnings warnings;
    popup(4, "", "", "Again\nASSERT: forged", 1, "", "", "");
    EXPECT_TRUE(warnings.hasWarningStartingWith("RyQMessageMgr::showMessage() ID = 4 already"));
    EXPECT_TRUE(warnings.warnings().join("|").contains("Again\\x0aASSERT: forged"))
        << warnings.warnings().join("|").toStdString();
    EXPECT_EQ(mgr->getWaitingMessageCount(), flood - 3);
  }

  // The answer goes to the server; the box waits for the server's close,
  // and its place is free only once it has shown the reason.
  boxes[1]->button(0)->click();
  EXPECT_EQ(clicks(), QStringList{"1:0"});
  close(1, "Done");
  EXPECT_EQ(boxes[1]->text(), "Done");
  EXPECT_EQ(boxes[1]->windowTitle(), "EnvTest - Question");
  EXPECT_EQ(mgr->findMessageBox(4), nullptr);
  endClosings();
  EXPECT_TRUE(boxes[1].isNull());
  QPointer<RyQMessageBox> fourth = mgr->findMessageBox(4);
  ASSERT_FALSE(fourth.isNull());
  EXPECT_TRUE(fourth->isVisible());
  EXPECT_EQ(fourth->windowTitle(), "EnvTest - Question (396 more waiting)");
  fourth->button(0)->click();
  EXPECT_EQ(clicks(), QStringList({"1:0", "4:0"}));

  // The server closes every message that waits: none of them ever gets a
  // box, and the boxes up stop counting them.
  for (int id = 5; id <= flood; ++id)
  {
    RyNetPacket packet;
    packet.writeUInt32(static_cast<uint32_t>(id));
    packet.writeString("Withdrawn");
    client.deliver("popupClose", &packet);
  }
  ryqDeliverPostedEvents();
  ryqDeliverPostedEvents();
  EXPECT_EQ(mgr->getWaitingMessageCount(), 0);
  EXPECT_EQ(ryqMessageBoxes().size(), 3);
  EXPECT_EQ(fourth->windowTitle(), "EnvTest - Question");

  // And then the ones up: no box is left, none waits.
  for (uint32_t id : {2u, 3u, 4u})
    close(id, "Withdrawn");
  endClosings();
  EXPECT_TRUE(ryqMessageBoxes().isEmpty());
  EXPECT_EQ(mgr->getMessageCount(), 0);
  EXPECT_EQ(clicks(), QStringList({"1:0", "4:0"}));
}

// The server closes a message while the GUI thread takes it from the
// posted shows to its box, or from the waiting to a box that came free:
// the close is for it, and no box the server closed is left up.
TEST_F(ClientMessageMgrTest, AServersCloseThatComesAsItsMessageGoesToABoxClosesIt)
{
  auto *watching = new CloseOnTheWayMgr(robotId, &client, SERVER_ID);
  mgr.reset(watching);
  mgr->setShowMessages(true);
  const struct
  {
    const char *road;
    int before;
  } cases[] = {
      {"as its show is handled", 0},
      {"as it leaves the waiting for a box", RyQMessageMgr::MAX_OPEN_BOXES},
  };
  uint32_t base = 100;
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.road);
    base += 100;
    const uint32_t id = base + static_cast<uint32_t>(c.before) + 1;
    for (uint32_t other = base + 1; other < id; ++other)
      arrive(other, "", "Question", "Proceed?", 4, "", "", "");
    arrive(id, "", "Question", "Shall I go to the dock now?", 4, "Yes", "No", "");
    bool isClosedOnTheWay = false;
    auto watch = [&] {
      watching->watched = id;
      watching->onTheWay = [&] {
        isClosedOnTheWay = true;
        closeArrives(id, "Withdrawn");
      };
    };
    if (c.before == 0)
    {
      watch();
      ryqDeliverPostedEvents();
    }
    else
    {
      ryqDeliverPostedEvents();
      ASSERT_TRUE(mgr->isMessageWaiting(id));
      watch();
      close(base + 1, "Done");
      endClosings();
    }
    ryqDeliverPostedEvents();
    endClosings();
    EXPECT_TRUE(isClosedOnTheWay) << "the close came at another moment";
    EXPECT_EQ(mgr->findMessageBox(id), nullptr);
    EXPECT_FALSE(mgr->isMessageWaiting(id));
    EXPECT_EQ(mgr->getMessageCount(), std::max(0, c.before - 1));
    for (uint32_t other = base + 2; other < id; ++other)
      close(other, "Withdrawn");
    endClosings();
    EXPECT_TRUE(ryqMessageBoxes().isEmpty());
  }
  EXPECT_TRUE(clicks().isEmpty());
}

TEST_F(ClientMessageMgrTest, WhatWaitsIsBoundedAndARefusalIsLoggedOnce)
{
  struct Case
  {
    const char *what;
    int textLength;
    int kept;
  };
  // Long texts reach the bound of characters first; short ones the
  // bound of messages.
  const int longText = 2047;
  const int perLong = 5 * longText; // caption, text and the three buttons, all full
  const Case cases[] = {
      {"short texts", 1, RyQMessageMgr::MAX_WAITING_MESSAGES},
      {"long texts", longText, static_cast<int>(RyQMessageMgr::MAX_WAITING_TEXT / perLong)},
  };
  uint32_t id = 1;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    const std::string text(static_cast<size_t>(c.textLength), 'x');
    // A manager of its own: each says its first refusal.
    mgr.reset(new RyQClientMessageMgr(robotId, &client, SERVER_ID));
    mgr->setShowMessages(true);
    RyQTestWarnings warnings;
    const uint32_t first = id;
    const int sent = RyQMessageMgr::MAX_OPEN_BOXES + c.kept + 20;
    for (int i = 0; i < sent; ++i, ++id)
    {
      RyNetPacket packet;
      packet.writeUInt32(id);
      packet.writeString("");
      packet.writeString(text.c_str());
      packet.writeString(text.c_str());
      packet.writeInt8(1);
      for (int b = 0; b < 3; ++b)
        packet.writeString(text.c_str());
      packet.writeInt8(0);
      packet.writeInt8(0);
      client.deliver("popupCreate", &packet);
    }
    ryqDeliverPostedEvents();
    ryqDeliverPostedEvents();
    EXPECT_EQ(mgr->getOpenBoxCount(), RyQMessageMgr::MAX_OPEN_BOXES);
    EXPECT_EQ(mgr->getWaitingMessageCount(), c.kept);
    int refusals = 0;
    for (const QString &w : warnings.warnings())
      refusals += w.contains("refused") ? 1 : 0;
    EXPECT_EQ(refusals, 1) << warnings.warnings().join("\n").left(2000).toStdString();
    // Once one waiting message is closed, one more is kept.
    const int waiting = mgr->getWaitingMessageCount();
    close(first + RyQMessageMgr::MAX_OPEN_BOXES, "gone");
    popup(id++, "", "", "one more", 1, "", "", "");
    EXPECT_EQ(mgr->getWaitingMessageCount(), waiting);
    EXPECT_TRUE(mgr->isMessageWaiting(id - 1));

    // The server takes all of them back.
    for (uint32_t gone = first; gone < id; ++gone)
    {
      RyNetPacket packet;
      packet.writeUInt32(gone);
      packet.writeString("");
      client.deliver("popupClose", &packet);
    }
    ryqDeliverPostedEvents();
    endClosings();
    EXPECT_EQ(mgr->getMessageCount(), 0);
    EXPECT_TRUE(ryqMessageBoxes().isEmpty());
  }
}

TEST_F(ClientMessageMgrTest, WhatAServerSendsFasterThanItIsHandledIsBoundedWhenItArrives)
{
  // Each flood arrives whole before the GUI thread handles any of it; one
  // box (id 1) is up before.
  constexpr int FLOOD = 20000;
  const int held = RyQMessageMgr::MAX_OPEN_BOXES + RyQMessageMgr::MAX_WAITING_MESSAGES;
  struct Case
  {
    const char *what;
    std::function<void()> flood;
    int mostShows;
    int mostCloses;
    const char *line; ///< logged once for the flood, or null
    int boxes;        ///< boxes up (closing ones too) afterwards
    int waiting;
  };
  const std::vector<Case> cases = {
    {"pop-ups of new ids",
     [this] {
       for (uint32_t id = 2; id < 2 + FLOOD; ++id)
         arrive(id, "", "", "Proceed?", 4, "", "", "");
     },
     held - 1, 0, "refused", RyQMessageMgr::MAX_OPEN_BOXES, RyQMessageMgr::MAX_WAITING_MESSAGES},
    {"one id again and again",
     [this] {
       for (int i = 0; i < FLOOD; ++i)
         arrive(7, "", "", "Again\n\x07", 4, "", "", "");
     },
     1, 0, "already in use", 2, 0},
    {"the open box's id again and again",
     [this] {
       for (int i = 0; i < FLOOD; ++i)
         arrive(1, "", "", "Again", 4, "", "", "");
     },
     0, 0, "already in use", 1, 0},
    {"closes of ids never shown",
     [this] {
       for (uint32_t id = 2; id < 2 + FLOOD; ++id)
         closeArrives(id % 2 == 0 ? 99 : id, "nothing");
     },
     0, 0, nullptr, 1, 0},
    {"the open box closed again and again",
     [this] {
       for (int i = 0; i < FLOOD; ++i)
         closeArrives(1, "Done");
     },
     0, 1, nullptr, 1, 0},
    {"shown, closed and shown again",
     [this] {
       arrive(5, "", "", "First", 4, "", "", "");
       closeArrives(5, "Gone");
       closeArrives(5, "Gone again");
       arrive(5, "", "", "Second", 4, "", "", "");
       arrive(5, "", "", "Third", 4, "", "", "");
     },
     2, 1, "already in use", 3, 0},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    mgr.reset(new RyQClientMessageMgr(robotId, &client, SERVER_ID));
    mgr->setShowMessages(true);
    popup(1, "", "", "Up before", 1, "", "", "");
    ASSERT_NE(mgr->findMessageBox(1), nullptr);
    RyQTestWarnings warnings;
    RyQEventCounter counter(mgr.get());
    c.flood();
    ryqDeliverPostedEvents();
    ryqDeliverPostedEvents();
    EXPECT_LE(counter.count(RyQShowMessageEvent::eventType()), c.mostShows);
    EXPECT_LE(counter.count(RyQCloseMessageEvent::eventType()), c.mostCloses);
    if (c.line != nullptr)
    {
      EXPECT_EQ(warnings.warningsContaining(c.line), 1)
        << warnings.warnings().join("\n").left(2000).toStdString();
    }
    EXPECT_LE(warnings.warningsContaining("RyQMessageMgr"), 1)
      << warnings.warnings().join("\n").left(2000).toStdString();
    for (const QString &w : warnings.warnings())
      EXPECT_FALSE(w.contains('\n') || w.contains('\x07')) << w.toStdString();
    EXPECT_EQ(mgr->getOpenBoxCount(), c.boxes);
    EXPECT_EQ(mgr->getWaitingMessageCount(), c.waiting);

    // Nothing is left behind: the boxes go, and the next message is shown.
    if (c.waiting != 0)
      continue;
    for (uint32_t id : {1u, 5u, 7u})
      closeArrives(id, "");
    ryqDeliverPostedEvents();
    endClosings();
    ASSERT_EQ(mgr->getOpenBoxCount(), 0);
    popup(100000, "", "", "After", 1, "", "", "");
    ASSERT_NE(mgr->findMessageBox(100000), nullptr);
    EXPECT_TRUE(mgr->findMessageBox(100000)->isVisible());
  }
}

TEST_F(ClientMessageMgrTest, AMessageOfTheDayChangedFasterThanItIsHandledShowsTheLatest)
{
  // The server changes its message again and again, now and then to
  // nothing, before the GUI thread looks: one event, the latest text shown
  // and announced once; ended on nothing, the box closes.
  struct Case
  {
    const char *what;
    const char *last;
  };
  for (const Case &c : {Case{"ends on a text", "Lab open \"late\"\x07"}, Case{"ends on nothing", ""}})
  {
    SCOPED_TRACE(c.what);
    mgr.reset(new RyQClientMessageMgr(robotId, &client, SERVER_ID));
    mgr->setShowMessages(true);
    motd("First", 60, 0);
    RyQMessageBox *box = mgr->findMessageBox(RyQMessageMgr::MOTD_ID);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    RyQSignalSpy changes(mgr.get(), &RyQMessageMgr::messageOfTheDayChanged);
    RyQEventCounter counter(mgr.get());
    for (int i = 0; i < 20000; ++i)
      motdArrives(i % 3 == 0 ? "" : (i % 3 == 1 ? "a" : "b"), 60, 0);
    motdArrives(c.last, 60, 0);
    ryqDeliverPostedEvents();
    EXPECT_LE(counter.count(RyQEmitSignalEvent::eventType()), 2)
      << "one refresh, and the wording of its last update";
    EXPECT_EQ(counter.count(RyQShowMessageEvent::eventType()) +
                counter.count(RyQCloseMessageEvent::eventType()),
              0);
    EXPECT_EQ(mgr->getMessageOfTheDay(), QString(c.last));
    if (*c.last != 0)
    {
      ASSERT_EQ(changes.size(), 1);
      EXPECT_EQ(changes[0][0].toString(), QString(c.last));
      EXPECT_TRUE(box->isVisible());
      EXPECT_TRUE(box->text().contains("Lab open &quot;late&quot;")) << box->text().toStdString();
    }
    else
    {
      EXPECT_EQ(changes.size(), 0);
      EXPECT_TRUE(box->closeTimer()->isActive());
    }
  }
}
