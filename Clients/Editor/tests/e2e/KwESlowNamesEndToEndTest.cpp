// Robots and servers behind host names that answer late or never, as a
// person meets them: the editor is given the stand-in name service of the
// test seam (RY_TEST_SEAM_NAME_SERVICE) for names under ".test", and our own
// central server and robots on 127.0.0.1.  Cancel in the robot login while
// its server's name never answers closes the dialog at once, and the
// person goes on; File > Exit ends the program while names are still being
// looked up (the login's and joined robots'), cleanly under the sanitizers;
// a robot that joins by its address beside robots whose names never answer
// is connected at once, and one whose name answers late once it does; the
// login to a central server whose robots' names never answer ends a moment
// after its robot that answers is up.

#include <QElapsedTimer>

#include <string>
#include <vector>

#include "KwEEndToEnd.h"
#include "KwETestCentralServer.h"
#include "RyQTestRobotServer.h"
#include "RyTestNameService.h"

namespace
{
class KwESlowNamesTest : public KwEEndToEndTest
{
protected:
  /// Starts the editor with the stand-in name service's entries, and the
  /// robot to watch when one is named.
  bool startWithNames(const QByteArray &names, const QByteArray &watched = QByteArray(),
                      const QStringList &arguments = QStringList())
  {
    qputenv(RyTestNameService::ENVIRONMENT_VARIABLE, names);
    if (!watched.isEmpty())
      qputenv("KW_EDITOR_WATCH_ROBOT", watched);
    const bool started = startEditor(arguments);
    qunsetenv(RyTestNameService::ENVIRONMENT_VARIABLE);
    qunsetenv("KW_EDITOR_WATCH_ROBOT");
    return started;
  }
  /// The login to a central server whose robot that answers is listed at
  /// the position among 100 whose names never answer (see its tests).
  void logInBesideNamesThatNeverAnswer(int position);
};

bool isLoginWaiting(const KwEEditorState &s)
{
  const KwEEditorState::Button *connect = s.dialogButton("C&onnect");
  return s.modal.endsWith("Robot Login") && connect != nullptr && !connect->isEnabled;
}
} // namespace

TEST_F(KwESlowNamesTest, CancelOfALoginWhoseNameNeverAnswersClosesTheDialogAtOnce)
{
  ASSERT_TRUE(startWithNames("ghost.test=never"));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(logInOnRobot("ghost.test"));
  // The login waits for the name.
  KwEEditorState now;
  ASSERT_TRUE(waitForState(isLoginWaiting, &now)) << now.modal.toStdString();
  const KwEEditorState::Button *cancel = now.dialogButton("&Cancel");
  ASSERT_NE(cancel, nullptr);
  ASSERT_TRUE(input().click(cancel->rect.center()));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isRead && s.modal.isEmpty(); },
                           &now))
    << "the login waited for the name: " << now.modal.toStdString();

  // The person goes on: the login comes up afresh and goes by its window;
  // the editor ends, its lookup still in the name service.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+f", "r", "s"}));
  ASSERT_TRUE(waitForModal(QString(), &now));
  EXPECT_TRUE(now.modal.endsWith("Robot Login")) << now.modal.toStdString();
  const KwEEditorState::Button *connect = now.dialogButton("C&onnect");
  ASSERT_NE(connect, nullptr);
  EXPECT_TRUE(connect->isEnabled) << "the dialog came back busy";
  ASSERT_TRUE(closeModalByWindow(now.modal));
  glanceAtTheFileMenu();
  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  EXPECT_TRUE(editor().log().contains("Test seam: host names under .test answer as"))
    << "the program did not take the stand-in name service";
  EXPECT_FALSE(editor().log().contains("ghost.test initialization complete"));
}

// File > Exit while the login waits for the name of its central server's
// only robot, or while robots that joined wait for theirs: the program
// ends, though the names never answer.  File > Close of the map meanwhile
// closes it as always.
TEST_F(KwESlowNamesTest, FileExitWhileNamesAreLookedUpEndsTheProgram)
{
  for (bool isAtLogin : {true, false})
  {
    SCOPED_TRACE(isAtLogin ? "the login waits for its robot's name"
                           : "joined robots wait for their names");
    RyQTestRobotServer alma({{1000, 1000}});
    ASSERT_TRUE(alma.start());
    KwETestCentralServer central;
    if (isAtLogin)
      central.setRobots({{"ghost.test", alma.port(), "Ghost"}});
    else
      central.setRobots({{"127.0.0.1", alma.port(), "Alma"}});
    ASSERT_TRUE(central.start());
    QByteArray names = "ghost.test=never";
    for (int i = 0; i < 20; ++i)
      names += ";g" + QByteArray::number(i) + ".test=never";
    const QString map = writeFile("room.map", roomMapText(4000, 100, QByteArray()));
    ASSERT_TRUE(
      startWithNames(names, "127.0.0.1:" + QByteArray::number(central.port()), {map}));
    ASSERT_TRUE(waitForMap(map));
    ASSERT_TRUE(waitForServer([&central] { return central.mostClients() == 1; }))
      << editor().log().right(3000).toStdString();
    if (!isAtLogin)
    {
      ASSERT_TRUE(waitForServer([&] {
        return central.isListened() && alma.base().getNumClients() == 1;
      })) << editor().log().right(3000).toStdString();
      for (int i = 0; i < 20; ++i)
        central.announceJoining({"g" + std::to_string(i) + ".test", 7272, "g" + std::to_string(i)});
    }
    glanceAtTheFileMenu();
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(chooseFromFileMenu('c'));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isRead && s.windows == 0; }))
      << "File > Close did not close the map";
    ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
    EXPECT_EQ(central.mostClients(), 1);
    EXPECT_EQ(alma.base().getMostClients(), isAtLogin ? 0 : 1);
    alma.stop();
    central.stop();
  }
}

// Robots whose names never answer join a central server, one whose name
// answers late, and one named by its address: that one is connected at
// once, the late one once its name answers, and the editor stays free
// meanwhile; each robot and the central server see one login.
TEST_F(KwESlowNamesTest, ARobotJoiningBesideSlowNamesIsConnectedAtOnce)
{
  RyQTestRobotServer alma({{1000, 1000}});
  RyQTestRobotServer bea({{2000, 2000}});
  RyQTestRobotServer cara({{3000, 3000}});
  ASSERT_TRUE(alma.start());
  ASSERT_TRUE(bea.start());
  ASSERT_TRUE(cara.start());
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", alma.port(), "Alma"}});
  ASSERT_TRUE(central.start());
  constexpr int SLOW = 16;
  QByteArray names = "late.test=127.0.0.1@1500";
  for (int i = 0; i < SLOW; ++i)
    names += ";s" + QByteArray::number(i) + ".test=never";
  ASSERT_TRUE(startWithNames(names, "127.0.0.1:" + QByteArray::number(central.port())));
  ASSERT_TRUE(waitForServer([&] {
    return central.isListened() && alma.base().getNumClients() == 1;
  })) << editor().log().right(3000).toStdString();

  for (int i = 0; i < SLOW; ++i)
    central.announceJoining({"s" + std::to_string(i) + ".test", 7272, "s" + std::to_string(i)});
  central.announceJoining({"late.test", cara.port(), "Cara"});
  central.announceJoining({"127.0.0.1", bea.port(), "Bea"});
  glanceAtTheFileMenu();
  EXPECT_TRUE(waitForServer([&bea] { return bea.base().getNumClients() == 1; }))
    << "the robot named by its address waited for the names\n"
    << editor().log().right(3000).toStdString();
  EXPECT_TRUE(waitForServer([&cara] { return cara.base().getNumClients() == 1; }))
    << "the robot whose name answered late was not connected\n"
    << editor().log().right(3000).toStdString();
  glanceAtTheFileMenu();

  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  EXPECT_EQ(central.mostClients(), 1);
  for (RyQTestRobotServer *robot : {&alma, &bea, &cara})
  {
    EXPECT_EQ(robot->base().getMostClients(), 1);
    robot->stop();
  }
  central.stop();
}

// The person logs in to a central server (File > Open on Robot > Select
// Robot...) that lists a robot that answers and 100 whose names never
// answer, that robot first or after 70 of them: the login's answer (here
// that a central server offers no files) comes a moment after that robot
// is up, not after a turn of each name.  The person closes that box, whose
// only answer is OK, by its window, and the login the same way; the File
// menu opens as always, a robot among them whose name answers late comes
// up, and File > Exit ends the program cleanly while the other names are
// still looked up.
void KwESlowNamesTest::logInBesideNamesThatNeverAnswer(int position)
{
  constexpr int GHOSTS = 100;
  RyQTestRobotServer alma({{1000, 1000}});
  RyQTestRobotServer bea({{2000, 2000}});
  ASSERT_TRUE(alma.start());
  ASSERT_TRUE(bea.start());
  std::vector<KwETestCentralServer::Robot> robots;
  QByteArray names = "late.test=127.0.0.1@3000";
  for (int i = 0; i < GHOSTS; ++i)
  {
    names += ";g" + QByteArray::number(i) + ".test=never";
    robots.push_back({"g" + std::to_string(i) + ".test", 7272, "g" + std::to_string(i)});
  }
  // Among the first: its name is asked at once, and answers after the
  // login has passed it over.
  robots.insert(robots.begin() + 5, {"late.test", bea.port(), "Bea"});
  robots.insert(robots.begin() + position, {"127.0.0.1", alma.port(), "Alma"});
  KwETestCentralServer central;
  central.setRobots(robots);
  ASSERT_TRUE(central.start());
  ASSERT_TRUE(startWithNames(names));
  ASSERT_TRUE(activateEditor());
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(logInOnRobot("127.0.0.1:" + QString::number(central.port())));
  KwEEditorState now;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return !s.modal.isEmpty() && !s.modal.endsWith("Robot Login"); },
    &now))
    << "the login's answer did not come: " << now.modal.toStdString() << "\n"
    << editor().log().right(3000).toStdString();
  // A name's turn each would have taken 100 s.
  EXPECT_LT(clock.elapsed(), 15000) << "the login waited for the names one after another";
  EXPECT_EQ(alma.base().getNumClients(), 1);
  EXPECT_NE(now.dialogButton("OK"), nullptr) << now.modal.toStdString();
  ASSERT_TRUE(closeModalByWindow(now.modal));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.endsWith("Robot Login"); },
                           &now))
    << now.modal.toStdString();
  ASSERT_TRUE(waitForModal(QString(), &now));
  ASSERT_TRUE(closeModalByWindow(now.modal));
  glanceAtTheFileMenu();
  EXPECT_TRUE(waitForServer([&bea] { return bea.base().getNumClients() == 1; }))
    << "the robot whose name answered late was not connected\n"
    << editor().log().right(3000).toStdString();
  glanceAtTheFileMenu();
  ASSERT_TRUE(quitEditor()) << editor().log().right(3000).toStdString();
  EXPECT_EQ(central.mostClients(), 1);
  EXPECT_EQ(alma.base().getMostClients(), 1);
  EXPECT_EQ(bea.base().getMostClients(), 1);
  alma.stop();
  bea.stop();
  central.stop();
}

TEST_F(KwESlowNamesTest, TheLoginToACentralServerWhoseRobotsNamesNeverAnswerEndsInTime)
{
  logInBesideNamesThatNeverAnswer(0);
}

TEST_F(KwESlowNamesTest, TheLoginEndsInTimeAlsoWhenItsRobotIsListedAfterNamesThatNeverAnswer)
{
  logInBesideNamesThatNeverAnswer(70);
}
