// A central server that floods the editor with robots joining, as a person
// meets it: the editor logs in to our own central server on 127.0.0.1 (the
// robot to watch, named in the environment), which lists one robot that
// answers.  Then the central server announces itself and that robot again
// under other names, and hundreds of robots at ports where nothing
// listens.  Meanwhile the File menu opens and closes as always, and File >
// Exit in the middle of it ends the program cleanly (under the sanitizers:
// no report, no leak, no failed assertion).  The servers saw one login
// each, and the robots past the bound were told of in one log line.  File
// > Exit is as clean while the login itself still waits for the central
// server's only robot, which never answers.  A central server whose
// announcements end early, in any of their fields, leaves the editor as
// free: each is refused, the whole one after them still brings its robot.
// Robots announced joining and leaving again without end leave it as free,
// and a robot joining after them is connected once; so is a robot that
// joins and leaves many times and then stays.  A robot that answers joins
// behind robots that never do (silent, far away, refusing) and is
// connected at once, and File > Exit is clean while they still try.  A
// central server that names itself and its robot again under the
// machine's other names gets no second login, and the robot's question
// comes up in one box.

#include <initializer_list>
#include <string>

#include "KwEEndToEnd.h"
#include "KwETestCentralServer.h"
#include "KwETestPopupServer.h"
#include "RyQTestRobotServer.h"
#include "RyQUnansweringPorts.h"
#include "RySocket.h"

namespace
{
class KwECentralServerFloodTest : public KwEEndToEndTest
{
protected:
  /// Starts the editor logged in to the central server, as the robot to
  /// watch.
  bool startWatching(const KwETestCentralServer &central)
  {
    qputenv("KW_EDITOR_WATCH_ROBOT",
            QByteArray("127.0.0.1:") + QByteArray::number(central.port()));
    const bool started = startEditor();
    qunsetenv("KW_EDITOR_WATCH_ROBOT");
    return started;
  }
  /// After the editor has quit: the central server and each robot were
  /// logged in to once; stops them all.
  static void expectOneLoginEachAndStop(KwETestCentralServer &central,
                                        std::initializer_list<RyQTestRobotServer *> robots)
  {
    EXPECT_EQ(central.mostClients(), 1) << "the editor logged in to the central server again";
    for (RyQTestRobotServer *robot : robots)
    {
      EXPECT_EQ(robot->base().getMostClients(), 1) << "a robot was logged in to again";
      robot->stop();
    }
    central.stop();
  }
};
} // namespace

TEST_F(KwECentralServerFloodTest, AFloodOfRobotsJoiningACentralServerLeavesTheEditorFreeAndExitsClean)
{
  constexpr int FLOOD = 300;
  RyQTestRobotServer alma({{1000, 1000}});
  ASSERT_TRUE(alma.start());
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", alma.port(), "Alma"}});
  ASSERT_TRUE(central.start());
  KwEDeadPorts dead(FLOOD);
  ASSERT_EQ(dead.count(), FLOOD);

  ASSERT_TRUE(startWatching(central));
  ASSERT_TRUE(waitForServer([&] {
    return central.isListened() && alma.base().getNumClients() == 1;
  })) << "the editor did not log in to the central server and its robot\n"
      << editor().log().right(3000).toStdString();

  // The central server itself and Alma under other names, then the flood.
  central.announceJoining({"127.0.0.1", central.port(), "hub-again"});
  central.announceJoining({"127.0.0.1", alma.port(), "Alma-twin"});
  for (int i = 0; i < FLOOD; ++i)
    central.announceJoining({"127.0.0.1", dead.port(i), "r" + std::to_string(i)});

  // The File menu opens and closes as always while the joins come in.
  for (int i = 0; i < 2; ++i)
    glanceAtTheFileMenu();

  // File > Exit while robots are still waiting for their turn.
  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  EXPECT_EQ(central.mostClients(), 1) << "the editor logged in to the central server again";
  EXPECT_EQ(alma.base().getMostClients(), 1) << "the editor logged in to Alma again";
  const QString log = editor().log();
  // One line per 10 s: once for the burst, not once per robot.
  const qsizetype refusalLines = log.count(QStringLiteral("list holds 256 robots, the most it may"));
  EXPECT_GE(refusalLines, 1) << log.right(3000).toStdString();
  EXPECT_LE(refusalLines, 2);
  EXPECT_FALSE(log.contains(QStringLiteral("replacing Alma")));
  alma.stop();
  central.stop();
}

TEST_F(KwECentralServerFloodTest, FileExitWhileTheLoginWaitsForACentralServersRobotIsClean)
{
  // The central server lists three robots that never come up, the first
  // of which takes the connection and never answers (within a connect
  // time-out of two minutes): the login waits for it (robots joining
  // meanwhile wait for their turn), and the person quits.  The robots
  // after it are connected no more.
  RyQUnansweringPorts silent(RyQUnansweringPorts::SILENT, 1);
  ASSERT_EQ(silent.count(), 1);
  KwEDeadPorts dead(4);
  ASSERT_EQ(dead.count(), 4);
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", silent.port(0), "Ghost"},
                     {"127.0.0.1", dead.port(1), "r1"},
                     {"127.0.0.1", dead.port(2), "r2"}});
  ASSERT_TRUE(central.start());
  editor().setSetting("Client/connectTimeout", 120);
  ASSERT_TRUE(startWatching(central));
  ASSERT_TRUE(waitForServer([&central] { return central.isListened(); }))
    << editor().log().right(3000).toStdString();
  central.announceJoining({"127.0.0.1", dead.port(3), "r3"});
  glanceAtTheFileMenu();
  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  EXPECT_EQ(central.mostClients(), 1);
  const QString log = editor().log();
  for (const char *robot : {"r1", "r2", "r3"})
    EXPECT_FALSE(log.contains(QStringLiteral("name %1 server").arg(robot)))
      << robot << " was connected while the editor quit";
  central.stop();
}

TEST_F(KwECentralServerFloodTest, AnnouncementsCutShortAreRefusedAndTheNextWholeOneIsTaken)
{
  RyQTestRobotServer alma({{1000, 1000}});
  RyQTestRobotServer bea({{2000, 2000}});
  ASSERT_TRUE(alma.start());
  ASSERT_TRUE(bea.start());
  KwETestCentralServer central;
  const KwETestCentralServer::Robot almaEntry{"127.0.0.1", alma.port(), "Alma"};
  const KwETestCentralServer::Robot beaEntry{"127.0.0.1", bea.port(), "Bea"};
  central.setRobots({almaEntry});
  ASSERT_TRUE(central.start());
  ASSERT_TRUE(startWatching(central));
  ASSERT_TRUE(waitForServer([&] {
    return central.isListened() && alma.base().getNumClients() == 1;
  })) << editor().log().right(3000).toStdString();

  // Bea joining and Alma leaving, each cut to every length short of the
  // whole, while the person looks at the File menu.
  central.announceCutShort("clientAdded", beaEntry);
  central.announceCutShort("clientRemoved", almaEntry);
  glanceAtTheFileMenu();
  EXPECT_EQ(bea.base().getMostClients(), 0) << "a robot was connected from a broken entry";
  // Whole again: Bea comes, and Alma, who never left, stays.
  central.announceJoining(beaEntry);
  EXPECT_TRUE(waitForServer([&bea] { return bea.base().getNumClients() == 1; }))
    << editor().log().right(3000).toStdString();
  glanceAtTheFileMenu();
  EXPECT_EQ(alma.base().getNumClients(), 1) << "Alma's connection went";

  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  EXPECT_EQ(central.mostClients(), 1);
  EXPECT_EQ(alma.base().getMostClients(), 1);
  const QString log = editor().log();
  for (const char *packet : {"clientAdded", "clientRemoved"})
  {
    const qsizetype lines = log.count(QStringLiteral("refusing a \"%1\" packet").arg(packet));
    EXPECT_GE(lines, 1) << packet << "\n" << log.right(3000).toStdString();
    EXPECT_LE(lines, 2) << packet << ": one line per interval, not one per packet";
  }
  alma.stop();
  bea.stop();
  central.stop();
}

// A central server that announces robots joining and leaving again without
// end (one name over and over, and new names): the editor stays free, and
// a robot that joins after the flood is connected once, as usual.
TEST_F(KwECentralServerFloodTest, RobotsJoiningAndLeavingWithoutEndLeaveTheEditorFree)
{
  constexpr int FLAPS = 3000;
  constexpr int NAMES = 200;
  RyQTestRobotServer alma({{1000, 1000}});
  RyQTestRobotServer bea({{2000, 2000}});
  ASSERT_TRUE(alma.start());
  ASSERT_TRUE(bea.start());
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", alma.port(), "Alma"}});
  ASSERT_TRUE(central.start());
  KwEDeadPorts dead(NAMES + 1);
  ASSERT_EQ(dead.count(), NAMES + 1);

  ASSERT_TRUE(startWatching(central));
  ASSERT_TRUE(waitForServer([&] {
    return central.isListened() && alma.base().getNumClients() == 1;
  })) << editor().log().right(3000).toStdString();

  for (int i = 0; i < FLAPS; ++i)
  {
    const KwETestCentralServer::Robot flap{"127.0.0.1", dead.port(NAMES), "flap"};
    central.announceJoining(flap);
    central.announceLeaving(flap);
    if (i < NAMES)
    {
      const KwETestCentralServer::Robot robot{"127.0.0.1", dead.port(i), "r" + std::to_string(i)};
      central.announceJoining(robot);
      central.announceLeaving(robot);
    }
  }
  central.announceJoining({"127.0.0.1", bea.port(), "Bea"});
  glanceAtTheFileMenu();
  EXPECT_TRUE(waitForServer([&] { return bea.base().getNumClients() == 1; }))
    << "the robot that joined after the flood was not connected\n"
    << editor().log().right(3000).toStdString();
  glanceAtTheFileMenu();

  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  expectOneLoginEachAndStop(central, {&alma, &bea});
}

// Robots that never come up join before one that answers: one that takes
// the connection and never says a word, one whose host never answers the
// connection, and 250 whose ports refuse it.  The one that answers is
// connected long before any of their time limits is up, the editor stays
// free meanwhile, and File > Exit ends it cleanly while they still try.
TEST_F(KwECentralServerFloodTest, ARobotJoiningBehindOnesThatNeverAnswerIsConnectedAtOnce)
{
  RyQTestRobotServer alma({{1000, 1000}});
  RyQTestRobotServer bea({{2000, 2000}});
  ASSERT_TRUE(alma.start());
  ASSERT_TRUE(bea.start());
  RyQUnansweringPorts silent(RyQUnansweringPorts::SILENT, 1);
  RyQUnansweringPorts far(RyQUnansweringPorts::FAR, 1);
  constexpr int REFUSED = 250;
  KwEDeadPorts refused(REFUSED);
  ASSERT_EQ(silent.count() + far.count() + refused.count(), REFUSED + 2);
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", alma.port(), "Alma"}});
  ASSERT_TRUE(central.start());

  ASSERT_TRUE(startWatching(central));
  ASSERT_TRUE(waitForServer([&] {
    return central.isListened() && alma.base().getNumClients() == 1;
  })) << editor().log().right(3000).toStdString();

  central.announceJoining({"127.0.0.1", silent.port(0), "Quiet"});
  central.announceJoining({"127.0.0.1", far.port(0), "Faraway"});
  for (int i = 0; i < REFUSED; ++i)
    central.announceJoining({"127.0.0.1", refused.port(i), "r" + std::to_string(i)});
  central.announceJoining({"127.0.0.1", bea.port(), "Bea"});
  glanceAtTheFileMenu();
  EXPECT_TRUE(waitForServer([&bea] { return bea.base().getNumClients() == 1; }))
    << "the robot that answers waited for those that never do\n"
    << editor().log().right(3000).toStdString();
  glanceAtTheFileMenu();

  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  expectOneLoginEachAndStop(central, {&alma, &bea});
}

// The central server at 127.0.0.1 lists Alma at 127.0.0.1, then names
// itself and Alma again under this machine's other names ("localhost" and
// its own host name).  Nothing more is logged in to: Alma's question comes
// up in one box, the person answers it, and no box is left.
TEST_F(KwECentralServerFloodTest, AServerNamedAgainUnderAnotherOfItsNamesAsksItsQuestionOnce)
{
  const std::string own = RySocket::getOwnHostName();
  ASSERT_FALSE(own.empty());
  RyQTestRobotServer alma({{1000, 1000}});
  KwETestPopupServer popups(alma.base());
  popups.closeWhenAnswered("Thank you.");
  ASSERT_TRUE(alma.start());
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", alma.port(), "Alma"}});
  ASSERT_TRUE(central.start());

  ASSERT_TRUE(startWatching(central));
  ASSERT_TRUE(waitForServer([&] {
    return central.isListened() && alma.base().getNumClients() == 1 && popups.isListened();
  })) << editor().log().right(3000).toStdString();

  central.announceJoining({"localhost", central.port(), "hub-local"});
  central.announceJoining({"localhost", alma.port(), "Alma-local"});
  central.announceJoining({own, central.port(), "hub-named"});
  central.announceJoining({own, alma.port(), "Alma-named"});
  // Taken in: each told in the log, or else a second login seen.
  ASSERT_TRUE(waitForServer([&] {
    return editor().log().count(QStringLiteral("is connected already as")) >= 4 ||
           central.mostClients() > 1 || alma.base().getMostClients() > 1;
  })) << editor().log().right(3000).toStdString();
  glanceAtTheFileMenu();
  EXPECT_EQ(central.mostClients(), 1) << "the editor logged in to the central server again";
  EXPECT_EQ(alma.base().getMostClients(), 1) << "the editor logged in to Alma again";

  popups.popUp(7, "Are you one robot?", {"Yes", "No"}, "Twin");
  const QString caption = QStringLiteral("Varevez3 - Twin");
  auto boxes = [&caption](const KwEEditorState &s) {
    return static_cast<int>(s.dialogs.filter(caption).size());
  };
  KwEEditorState now;
  ASSERT_TRUE(waitForState([&](const KwEEditorState &s) { return boxes(s) > 0; }, &now))
    << now.dialogs.join(" | ").toStdString();
  glanceAtTheFileMenu();
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isRead; }, &now));
  EXPECT_EQ(boxes(now), 1) << now.dialogs.join(" | ").toStdString();

  const KwEEditorState::Button *yes = nullptr;
  for (const KwEEditorState::Button &button : now.dialogButtons)
    if (button.dialog.startsWith(caption) && QString(button.text).remove('&') == "Yes" && button.isEnabled)
      yes = &button;
  ASSERT_NE(yes, nullptr) << now.dialogs.join(" | ").toStdString();
  ASSERT_TRUE(input().click(yes->rect.center()));
  ASSERT_TRUE(waitForServer([&popups] { return !popups.clicks().empty(); }));
  EXPECT_EQ(popups.clicks(), std::vector<std::string>{"7:0"});
  EXPECT_TRUE(waitForState([&](const KwEEditorState &s) { return boxes(s) == 0; }, &now))
    << now.dialogs.join(" | ").toStdString();

  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  EXPECT_EQ(central.mostClients(), 1);
  EXPECT_EQ(alma.base().getMostClients(), 1);
  EXPECT_EQ(popups.clicks().size(), 1u);
  alma.stop();
  central.stop();
}

// A robot that joins and leaves the central server 5000 times and then
// stays is connected, once, while the person goes on using the editor.
TEST_F(KwECentralServerFloodTest, ARobotThatJoinsAndLeavesManyTimesAndThenStaysIsConnected)
{
  constexpr int PAIRS = 5000;
  RyQTestRobotServer alma({{1000, 1000}});
  RyQTestRobotServer bea({{2000, 2000}});
  ASSERT_TRUE(alma.start());
  ASSERT_TRUE(bea.start());
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", alma.port(), "Alma"}});
  ASSERT_TRUE(central.start());
  ASSERT_TRUE(startWatching(central));
  ASSERT_TRUE(waitForServer([&] {
    return central.isListened() && alma.base().getNumClients() == 1;
  })) << editor().log().right(3000).toStdString();

  const KwETestCentralServer::Robot robotFa{"127.0.0.1", bea.port(), "robotFa"};
  for (int i = 0; i < PAIRS; ++i)
  {
    central.announceJoining(robotFa);
    central.announceLeaving(robotFa);
  }
  central.announceJoining(robotFa);
  glanceAtTheFileMenu();
  EXPECT_TRUE(waitForServer([&bea] { return bea.base().getNumClients() == 1; }))
    << "the robot that stayed was not connected\n"
    << editor().log().right(3000).toStdString();
  glanceAtTheFileMenu();
  EXPECT_EQ(bea.base().getNumClients(), 1);
  const QString log = editor().log();
  EXPECT_FALSE(log.contains(QStringLiteral("cannot add duplicate robot robotFa")));
  EXPECT_FALSE(log.contains(QStringLiteral("main entry not found")));

  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  EXPECT_EQ(central.mostClients(), 1);
  alma.stop();
  bea.stop();
  central.stop();
}
