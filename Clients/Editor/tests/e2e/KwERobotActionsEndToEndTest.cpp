// The robot's own actions and its voice in the robot pane, as a person
// uses them: our own robot server on 127.0.0.1 offers the commands that the
// pane's row of robot actions enables itself from (home, dock, undock,
// follow, wander, tour goals, come here, continue after a wait or a pause,
// stop all, driving) and the requests of voice (the robot's sound, the
// user's sound for the robot, its volume and record level).  The person
// logs in from File > Open on Robot, opens the robot's map, turns on
// Routes > Mini-Scoutview and clicks each action in the pane with the
// mouse; each command must arrive at the robot, once, and nothing else
// with it.  The person goes on as after real work: stops the robot after
// sending it wandering, answers No and then Yes to "Stop all robots?",
// continues a robot that waits and one that paused (from the box that
// comes up), holds a drive button and lets it go, listens and stops
// listening, talks and stops, sets the robot's volume and record level,
// and closes the pane while listening, which ends the robot's sound.
//
// The computer's sound card is ALSA's null device (the editor's own
// ~/.asoundrc names it the default one): it plays into nothing and records
// silence.  A second robot reports its docking: the pane shows one Dock
// toggle that follows it; on that computer there is no sound card, which
// the editor reports, leaving Listen and Talk off while the robot's levels
// still work.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "KwEEndToEnd.h"
#include "KwEMapEditSupport.h"
#include "KwERobotWithMap.h"

namespace
{
/// A robot standing in the middle of the map.
std::vector<RyQTestRobotServer::Waypoint> standingRobot()
{
  return {{5000, 6000}};
}

class KwERobotActionsEndToEndTest : public KwERobotPaneFixture
{
protected:
  bool openRobotPane(KwERobotWithMap &robot)
  {
    // "Come Here" sends the robot to this computer's nearest goal.
    editor().setSetting("Location/nearestGoalName", "G2");
    return KwERobotPaneFixture::openRobotPane(robot);
  }

  /// Waits until the robot has received as many commands more than the
  /// count given as expected, and tells whether they are exactly those.
  ::testing::AssertionResult receives(KwERobotWithMap &robot, size_t before,
                                      const std::vector<std::string> &expected)
  {
    waitForRobot([&] { return robot.robot().commands().size() >= before + expected.size(); });
    const std::vector<std::string> all = robot.robot().commands();
    const std::vector<std::string> received(all.begin() + std::min(before, all.size()),
                                            all.end());
    if (received == expected)
      return ::testing::AssertionSuccess();
    std::string wanted;
    for (const std::string &command : expected)
      wanted += command + " ";
    std::string got;
    for (const std::string &command : received)
      got += command + " ";
    return ::testing::AssertionFailure() << "the robot was to receive " << wanted
                                         << "and received " << got;
  }

  /// Gives the editor a sound card: ALSA's null device as its default
  /// one.
  void giveSoundCard()
  {
    QFile config(QDir(editor().homePath()).filePath(".asoundrc"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    ASSERT_GT(config.write("# Plays into nothing, records silence.\n"
                           "pcm.!default {\n  type null\n}\n"),
              0);
  }

  /// Clicks a slider of the pane at a fraction of its length.
  bool clickSlider(const QString &name, double at)
  {
    const KwEEditorState now = state();
    const KwEEditorState::Slider *slider = now.slider(name);
    if (slider == nullptr)
      return false;
    const QRect r = slider->rect;
    return input().click(QPoint(r.x() + int(at * r.width()), r.center().y()));
  }
};

} // namespace

TEST_F(KwERobotActionsEndToEndTest, EachOfTheRobotsActionsAndItsVoiceReachTheRobot)
{
  KwERobotWithMap robot(standingRobot());
  robot.robot().offerRobotActions("small.map", false);
  robot.robot().offerVoice(40, 60);
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));
  giveSoundCard();
  ASSERT_TRUE(openRobotPane(robot));
  const QString shot = screenshot("robot-actions");
  EXPECT_FALSE(shot.isEmpty()) << "no screenshot was kept";

  // Each action of the row, and what the person does next.  A robot that
  // reports no docking gets a Dock and an Undock button.
  struct Step
  {
    QString button;
    std::vector<std::string> commands;
  };
  const std::vector<Step> steps = {
      {"Home", {"home()"}},
      {"Dock", {"dock()"}},
      {"Undock", {"undock()"}},
      {"Follow", {"follow()"}},
      {"Stop", {"stop()"}},
      {"Wander", {"wander()"}},
      {"Stop", {"stop()"}},
      {"Tour Goals", {"tourGoals()"}},
      {"Stop", {"stop()"}},
      {"Come Here", {"gotoGoal(G2)"}},
  };
  for (const Step &step : steps)
  {
    SCOPED_TRACE(text(step.button));
    const size_t before = robot.robot().commands().size();
    ASSERT_TRUE(clickButton(step.button));
    EXPECT_TRUE(receives(robot, before, step.commands));
  }

  // Continue: there while the robot waits; it ends the wait (and asks for
  // no end of a pause the robot is not in).
  ASSERT_TRUE(waitForButton("Continue", false));
  ASSERT_TRUE(waitForRobot([&] { return robot.robot().isAskedFor("waitState"); }));
  robot.robot().setWaitState(30);
  size_t before = robot.robot().commands().size();
  ASSERT_TRUE(clickButton("Continue"));
  EXPECT_TRUE(receives(robot, before, {"waitCancel()"}));
  robot.robot().setWaitState(0);
  EXPECT_TRUE(waitForButton("Continue", false));

  // A robot paused without end: a box says so, and its Continue ends the
  // pause.
  ASSERT_TRUE(waitForRobot([&] { return robot.robot().isAskedFor("pauseState"); }));
  robot.robot().setPauseState(-1);
  const QString paused = "Varevez3 - Robot Paused";
  KwEEditorState now;
  ASSERT_TRUE(waitForState(
      [&](const KwEEditorState &s) {
        return s.dialogs.contains(paused) && s.dialogButton("&Continue") != nullptr;
      },
      &now))
      << "no box says the robot is paused";
  before = robot.robot().commands().size();
  ASSERT_TRUE(input().click(now.dialogButton("&Continue")->rect.center()));
  EXPECT_TRUE(receives(robot, before, {"pauseCancel()"}));
  robot.robot().setPauseState(0);
  EXPECT_TRUE(waitForState([&](const KwEEditorState &s) { return !s.dialogs.contains(paused); }))
      << "the box stays after the pause ended";

  // Stop All asks first: No stops nothing, Yes stops the robot (its server
  // has no stop-all of its own): one stop in all.
  before = robot.robot().commands().size();
  for (const QString answer : {"No", "Yes"})
  {
    SCOPED_TRACE(text(answer));
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(clickButton("Stop All"));
    ASSERT_TRUE(waitForState(
        [&](const KwEEditorState &s) {
          return !s.modal.isEmpty() && s.dialogButton(answer) != nullptr;
        },
        &now))
        << "Stop All did not ask";
    ASSERT_TRUE(input().click(now.dialogButton(answer)->rect.center()));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
    if (answer == "Yes")
    {
      EXPECT_TRUE(receives(robot, before, {"stop()"}));
    }
  }

  // Driving: the robot drives its way while a button is held and stops
  // when it is let go.  "driveJoystick" carries the translation, then the
  // rotation.
  const struct
  {
    QString button;
    int translation; // the sign of each
    int rotation;
  } drives[] = {
      {"Drive robot forward", 1, 0},
      {"Drive robot in reverse", -1, 0},
      {"Turn robot left", 0, 1},
      {"Turn robot right", 0, -1},
  };
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  for (const auto &drive : drives)
  {
    SCOPED_TRACE(text(drive.button));
    ASSERT_TRUE(waitForButton(drive.button, true, &now));
    before = robot.robot().commands().size();
    ASSERT_TRUE(input().press(paneButton(now, drive.button)->rect.center()));
    int translation = 0;
    int rotation = 0;
    EXPECT_TRUE(waitForRobot([&] {
      const std::vector<std::string> all = robot.robot().commands();
      return all.size() > before &&
             std::sscanf(all[before].c_str(), "driveJoystick(%d, %d)", &translation,
                         &rotation) == 2;
    })) << "the robot did not drive: "
        << robot.received();
    EXPECT_EQ(sign(translation), drive.translation);
    EXPECT_EQ(sign(rotation), drive.rotation);
    ASSERT_TRUE(input().release());
    EXPECT_TRUE(waitForRobot(
        [&] { return robot.robot().commands().back() == "driveJoystick(0, 0)"; }))
        << "the robot did not stop: " << robot.received();
  }

  // Listening: the robot's sound is asked for now and then and arrives;
  // off, the robot is asked no more.
  ASSERT_TRUE(waitForButton("Listen", true));
  EXPECT_FALSE(state().isChecked("Listen"));
  ASSERT_TRUE(clickButton("Listen"));
  EXPECT_TRUE(waitForRobot([&] {
    return robot.robot().askedEvery("serveAudioNB") >= 0 && robot.robot().soundServed() > 2;
  })) << "the robot's sound was not asked for";
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return s.isChecked("Listen"); }));
  ASSERT_TRUE(clickButton("Listen"));
  EXPECT_TRUE(waitForRobot([&] { return !robot.robot().isAskedFor("serveAudioNB"); }))
      << "the robot's sound is still asked for";
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.isChecked("Listen"); }));

  // Talking: this computer's sound goes to the robot until Talk is off.
  ASSERT_TRUE(clickButton("&Talk"));
  EXPECT_TRUE(waitForRobot([&] { return robot.robot().soundPlayed() > 0; }))
      << "no sound reached the robot";
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return s.isChecked("&Talk"); }));
  before = robot.robot().commands().size();
  ASSERT_TRUE(clickButton("&Talk"));
  EXPECT_TRUE(receives(robot, before, {"endClientAudio()"}));
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.isChecked("&Talk"); }));

  // The robot's volume and record level: shown as the robot tells them; a
  // click beside the handle moves it a step, which the robot is told.
  const struct
  {
    QString slider;
    int shown;
    double clickAt;
    std::string request;
    std::function<int()> level;
  } levels[] = {
      {"volumeSlider", 40, 0.95, "setAudioVol", [&] { return robot.robot().volume(); }},
      {"recordLevelSlider", 60, 0.05, "setAudioRecLev",
       [&] { return robot.robot().recordLevel(); }},
  };
  for (const auto &level : levels)
  {
    SCOPED_TRACE(text(level.slider));
    ASSERT_TRUE(waitForState(
        [&](const KwEEditorState &s) {
          const KwEEditorState::Slider *slider = s.slider(level.slider);
          return slider != nullptr && slider->isEnabled && slider->value == level.shown;
        },
        &now))
        << "the robot's level is not shown";
    before = robot.robot().commands().size();
    ASSERT_TRUE(clickSlider(level.slider, level.clickAt));
    ASSERT_TRUE(waitForState(
        [&](const KwEEditorState &s) {
          const KwEEditorState::Slider *slider = s.slider(level.slider);
          return slider != nullptr && slider->value != level.shown;
        },
        &now))
        << "the slider did not move";
    const int value = now.slider(level.slider)->value;
    EXPECT_TRUE(level.clickAt > 0.5 ? value > level.shown : value < level.shown) << value;
    EXPECT_TRUE(receives(robot, before, {level.request + "(" + std::to_string(value) + ")"}));
    EXPECT_EQ(level.level(), value);
  }

  // Listening when the pane closes: the robot's sound ends with it, as no
  // Listen is left to end it with.
  ASSERT_TRUE(clickButton("Listen"));
  ASSERT_TRUE(waitForRobot([&] { return robot.robot().isAskedFor("serveAudioNB"); }));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+r", "m"}));
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.hasRobotPane; }))
      << "the robot pane did not close";
  EXPECT_TRUE(waitForRobot([&] { return !robot.robot().isAskedFor("serveAudioNB"); }))
      << "the robot's sound goes on without the pane";

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
}

TEST_F(KwERobotActionsEndToEndTest, TheDockToggleFollowsTheRobotWithoutASoundCard)
{
  KwERobotWithMap robot(standingRobot());
  robot.robot().offerRobotActions("small.map", true);
  robot.robot().offerVoice(40, 60);
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));
  ASSERT_TRUE(openRobotPane(robot));

  // One Dock toggle, on while the robot docks or is docked.
  KwEEditorState now;
  ASSERT_TRUE(waitForButton("Dock", true, &now));
  EXPECT_EQ(std::count_if(now.buttons.cbegin(), now.buttons.cend(),
                          [](const KwEEditorState::Button &b) { return b.text == "Dock"; }),
            2)
      << "not one Dock toggle beside the map tool bar's Dock";
  EXPECT_EQ(paneButton(now, "Undock"), nullptr);
  EXPECT_FALSE(now.isChecked("Dock"));
  size_t before = robot.robot().commands().size();
  ASSERT_TRUE(clickButton("Dock"));
  EXPECT_TRUE(receives(robot, before, {"dock()"}));
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return s.isChecked("Dock"); }))
      << "the toggle does not show the robot docked";
  before = robot.robot().commands().size();
  ASSERT_TRUE(clickButton("Dock"));
  EXPECT_TRUE(receives(robot, before, {"undock()"}));
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.isChecked("Dock"); }))
      << "the toggle does not show the robot undocked";

  // No sound card: the editor says so; Listen and Talk stay off, the
  // robot's levels can still be set.
  EXPECT_TRUE(waitForButton("Listen", false));
  EXPECT_TRUE(waitForButton("&Talk", false));
  EXPECT_TRUE(editor().log().contains("unable to initialize local audio IO"))
      << text(editor().log().right(3000));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        const KwEEditorState::Slider *slider = s.slider("volumeSlider");
        return slider != nullptr && slider->isEnabled && slider->value == 40;
      },
      &now));
  before = robot.robot().commands().size();
  ASSERT_TRUE(clickSlider("volumeSlider", 0.05));
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        const KwEEditorState::Slider *slider = s.slider("volumeSlider");
        return slider != nullptr && slider->value < 40;
      },
      &now));
  EXPECT_TRUE(receives(
      robot, before, {"setAudioVol(" + std::to_string(now.slider("volumeSlider")->value) + ")"}));
  EXPECT_FALSE(robot.robot().isAskedFor("serveAudioNB"));

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
}
