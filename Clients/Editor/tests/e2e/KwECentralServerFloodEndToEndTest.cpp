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

#include <QThread>
#include <functional>
#include <string>

#include "KwEEndToEnd.h"
#include "KwETestCentralServer.h"
#include "RyQTestRobotServer.h"

namespace
{
/// Polls a server-side condition for up to 20 s.
bool waitForServer(const std::function<bool()> &condition)
{
  for (int i = 0; i < 400; ++i)
  {
    if (condition())
      return true;
    QThread::msleep(50);
  }
  return condition();
}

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
  /// Opens the File menu and closes it again, as a person glancing at it.
  void glanceAtTheFileMenu()
  {
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(keys({"alt+f"}));
    KwEEditorState menu;
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &menu))
      << "the File menu did not open";
    EXPECT_TRUE(input().isWindowShownAt(menu.popup));
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));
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
  // The central server lists three robots that never answer: the login
  // waits for the first (robots joining meanwhile wait for their turn),
  // and the person quits.  The robots after it are connected no more.
  KwEDeadPorts dead(4);
  ASSERT_EQ(dead.count(), 4);
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", dead.port(0), "Ghost"},
                     {"127.0.0.1", dead.port(1), "r1"},
                     {"127.0.0.1", dead.port(2), "r2"}});
  ASSERT_TRUE(central.start());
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
