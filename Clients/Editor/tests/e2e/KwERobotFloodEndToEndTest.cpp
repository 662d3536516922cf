// What a robot can do to the editor beside its map, as a person meets it:
// our own robot server on 127.0.0.1 pops up a thousand questions at once
// while the robot drives across the map in the robot pane.  The editor
// shows three at a time, the robot still moves on the map, the File menu
// opens; each answer the person clicks reaches the robot, which closes that
// question, and the next one takes its place; the robot takes the rest
// back and no box is left; File > Exit ends the program well.  A robot
// whose server dies while the person holds a drive button down: the editor
// says so, the person lets go and reads the message, the pane closes and
// no failed assertion is logged.

#include <QFileInfo>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "KwEEndToEnd.h"
#include "KwEMapEditSupport.h"
#include "KwERobotWithMap.h"
#include "KwETestPopupServer.h"

namespace
{
const QString POPUP_CAPTION = QStringLiteral("Varevez3 - Question");

/// The shown boxes of the robot's questions.
QList<QString> questionBoxes(const KwEEditorState &s)
{
  QList<QString> boxes;
  for (const QString &dialog : s.dialogs)
    if (dialog.startsWith(POPUP_CAPTION))
      boxes << dialog;
  return boxes;
}

/// The enabled OK button of the question shown last: the boxes are set
/// off down and to the right of each other, and the one shown last is on
/// top.  Null when none is enabled.
const KwEEditorState::Button *questionButton(const KwEEditorState &s)
{
  const KwEEditorState::Button *found = nullptr;
  for (const KwEEditorState::Button &button : s.dialogButtons)
    if (button.dialog.startsWith(POPUP_CAPTION) && button.text == "OK" && button.isEnabled &&
        (found == nullptr || button.rect.y() > found->rect.y()))
      found = &button;
  return found;
}

/// Whether three questions are shown and each says so many more wait.
bool isShowingThree(const KwEEditorState &s, int waiting)
{
  const QList<QString> boxes = questionBoxes(s);
  const QString note = QString(" (%1 more waiting)").arg(waiting);
  return boxes.size() == 3 && std::all_of(boxes.cbegin(), boxes.cend(), [&](const QString &box) {
           return box.endsWith(note);
         });
}

/// Log lines that tell of a fault.
QStringList faults(const QString &log)
{
  QStringList lines;
  for (const QString &line : log.split(QLatin1Char('\n')))
    if (line.contains("ASSERT:") || line.contains("AddressSanitizer"))
      lines << line;
  return lines;
}

std::vector<RyQTestRobotServer::Waypoint> acrossTheMap()
{
  std::vector<RyQTestRobotServer::Waypoint> route;
  for (int i = 0; i < 1200; ++i)
    route.push_back({2000 + 5 * i, 6000});
  return route;
}

} // namespace

TEST_F(KwERobotPaneFixture, AThousandQuestionsAtOnceLeaveTheEditorWorkingAndNoBoxBehind)
{
  KwERobotWithMap robot(acrossTheMap());
  KwETestPopupServer popups(robot.robot().base());
  popups.closeWhenAnswered("Thank you.");
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));
  ASSERT_TRUE(openRobotPane(robot));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(waitForRobot([&popups] { return popups.isListened(); }));
  KwEEditorState now;
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.hasRobot; }, &now));

  const int flood = 1000;
  for (int id = 1; id <= flood; ++id)
    popups.popUp(static_cast<uint32_t>(id), "Shall I go on?", {}, "Question");

  // Three boxes, which say how many more wait.
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return isShowingThree(s, 997); }, &now))
      << now.dialogs.join(" | ").toStdString();
  const QString shot = screenshot("questions");
  EXPECT_TRUE(!shot.isEmpty() && QFileInfo(shot).size() > 0) << "no screenshot was kept";

  // The robot goes on moving on the map, and the File menu opens.
  const double x = now.robot.x();
  EXPECT_TRUE(waitForState(
      [x](const KwEEditorState &s) { return s.hasRobot && s.robot.x() > x + 100; }, &now))
      << "the robot stands still on the map";
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+f"}));
  EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }))
      << "the File menu did not open";
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));

  // The person answers two questions: each answer reaches the robot, which
  // closes that box; the next question takes its place.
  for (int answered = 1; answered <= 2; ++answered)
  {
    SCOPED_TRACE(answered);
    ASSERT_TRUE(waitForState(
        [](const KwEEditorState &s) { return questionButton(s) != nullptr; }, &now));
    ASSERT_TRUE(input().click(questionButton(now)->rect.center()));
    ASSERT_TRUE(waitForRobot([&] { return popups.clicks().size() == size_t(answered); }))
        << "the answer did not reach the robot";
    EXPECT_TRUE(waitForState(
        [&](const KwEEditorState &s) { return isShowingThree(s, flood - 3 - answered); }, &now))
        << now.dialogs.join(" | ").toStdString();
  }
  for (const std::string &click : popups.clicks())
    EXPECT_EQ(click.substr(click.size() - 2), ":0") << click;

  // The robot takes the other questions back: no box is left.
  std::set<std::string> answeredIds;
  for (const std::string &click : popups.clicks())
    answeredIds.insert(click.substr(0, click.find(':')));
  for (int id = 1; id <= flood; ++id)
    if (answeredIds.count(std::to_string(id)) == 0)
      popups.close(static_cast<uint32_t>(id), "Never mind.");
  EXPECT_TRUE(
      waitForState([](const KwEEditorState &s) { return questionBoxes(s).isEmpty(); }, &now))
      << now.dialogs.join(" | ").toStdString();
  EXPECT_EQ(popups.clicks().size(), 2u);

  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
  EXPECT_TRUE(faults(editor().log()).isEmpty()) << text(faults(editor().log()).join("\n"));
}

TEST_F(KwERobotPaneFixture, ARobotLostUnderAHeldDriveButtonLogsNoFailedAssertion)
{
  KwERobotWithMap robot({{5000, 6000}});
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));
  ASSERT_TRUE(openRobotPane(robot));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());

  // Held down: the robot drives.
  KwEEditorState now;
  ASSERT_TRUE(waitForButton("Drive robot forward", true, &now));
  ASSERT_TRUE(input().press(paneButton(now, "Drive robot forward")->rect.center()));
  ASSERT_TRUE(waitForRobot([&] { return robot.robot().countCommands("driveJoystick(") > 0; }))
      << robot.received();

  // The robot's server dies: the editor says so while the button is still
  // down; the person lets go, then reads the message and closes it with a
  // click on its OK (the notice came unasked: it waits for a click).
  robot.robot().stop();
  const QString notice = "Varevez3 - Robot Disconnected";
  ASSERT_TRUE(waitForState(
      [&notice](const KwEEditorState &s) {
        const KwEEditorState::Button *ok = s.dialogButton("OK");
        return s.dialogs.contains(notice) && ok != nullptr && ok->dialog == notice;
      },
      &now))
      << "the editor did not say the robot is gone: " << text(now.dialogs.join(" | "));
  ASSERT_TRUE(input().release());
  ASSERT_TRUE(input().click(now.dialogButton("OK")->rect.center()));
  EXPECT_TRUE(waitForState(
      [&notice](const KwEEditorState &s) { return !s.dialogs.contains(notice) && !s.hasRobotPane; },
      &now))
      << "the notice or the pane stays: " << text(now.dialogs.join(" | "));
  EXPECT_TRUE(faults(editor().log()).isEmpty()) << text(faults(editor().log()).join("\n"));

  // The person goes on: the map is the person's again, and File > Exit
  // ends the program well.
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
  EXPECT_TRUE(faults(editor().log()).isEmpty()) << text(faults(editor().log()).join("\n"));
}
