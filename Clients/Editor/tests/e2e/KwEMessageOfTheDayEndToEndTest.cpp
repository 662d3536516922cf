// Tools > Robot's messages of the day as a person meets them, with real X
// input on a display without a window manager.  Two map windows: one
// opened on our file server program, which offers no message of the day
// (nor any other of the robot's tools), one on a robot whose server offers
// one that the user may set.  The entries follow the active window's robot:
// all disabled for the file server; for the robot, its message of the day
// opens a dialog that shows its whole heading "Robot 127.0.0.1:<port>'s
// Message of the Day", and an edit saved with OK reaches the robot.  Back
// in the file server's window the entry is disabled again.

#include "KwEEndToEnd.h"
#include "KwEFileServerProgram.h"
#include "KwEMapEditSupport.h"
#include "KwERobotWithMap.h"

namespace
{
const QString ROBOT_MOTD = QStringLiteral("Robot Message of the Day");
const QString CENTRAL_MOTD = QStringLiteral("Central Message Of The Day");

class KwEMessageOfTheDayEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Opens Tools > Robot in the active window with the keys and waits for
  /// its entries (the state with it open goes to out).
  bool openRobotMenu(KwEEditorState *out)
  {
    return activateEditor() && keys({"alt+t", "b"}) &&
           waitForState(
               [](const KwEEditorState &s) { return s.popupEntry(ROBOT_MOTD) != nullptr; }, out);
  }
  bool closeMenus()
  {
    return keys({"Escape", "Escape"}) &&
           waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); });
  }
  /// Window > the window whose caption holds the text.
  bool activateMapWindow(const QString &text)
  {
    KwEEditorState menu;
    if (!activateEditor() || !keys({"alt+w"}) ||
        !waitForState([](const KwEEditorState &s) { return !s.popupEntries.isEmpty(); }, &menu))
      return false;
    for (const KwEEditorState::MenuEntry &entry : menu.popupEntries)
      if (entry.text.contains(text))
        return input().click(entry.rect.center()) &&
               waitForState([&text](const KwEEditorState &s) {
                 return s.popup.isEmpty() && s.title.contains(text);
               });
    ADD_FAILURE() << "no window " << text.toStdString() << " in the Window menu";
    return false;
  }
};
} // namespace

TEST_F(KwEMessageOfTheDayEndToEndTest, TheRobotsMessageOfTheDayIsOfferedWhereItsServerHasOne)
{
  KwEFileServerProgram files(dir());
  QString filesMap;
  ASSERT_TRUE(files.startWithMap("small.map", kweSmallMapText(), &filesMap));
  // An empty message pops nothing up as the robot connects.
  KwERobotWithMap robot({{3000, 3000}});
  robot.robot().offerMessageOfTheDay("", true);
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));

  KwEEditorState now;
  ASSERT_TRUE(startEditorOnRobotFile(files.name(), "small.map", &now));
  KwEEditorState menu;
  ASSERT_TRUE(openRobotMenu(&menu));
  for (const KwEEditorState::MenuEntry &entry : menu.popupEntries)
    EXPECT_FALSE(!entry.text.isEmpty() && entry.isEnabled)
        << entry.text.toStdString() << " is offered for the file server";
  ASSERT_TRUE(closeMenus());

  ASSERT_TRUE(openOnRobot(robot.name(), "small.map", &now));
  ASSERT_TRUE(openRobotMenu(&menu));
  ASSERT_TRUE(menu.popupEntry(ROBOT_MOTD)->isEnabled) << "the robot's message is not offered";
  EXPECT_FALSE(menu.popupEntry(CENTRAL_MOTD)->isEnabled) << "a robot without a central server";
  ASSERT_TRUE(input().click(menu.popupEntry(ROBOT_MOTD)->rect.center()));

  // The dialog takes the keyboard and shows every label whole, within the
  // screen.
  KwEEditorState shown;
  ASSERT_TRUE(waitForState(
      [](const KwEEditorState &s) {
        const KwEEditorState::Button *apply = s.dialogButton("&Apply");
        return apply != nullptr && s.dialogWindow(apply->dialog) != nullptr &&
               s.focusWindow == apply->dialog && s.focusClass == "QTextEdit";
      },
      &shown))
      << "the message of the day did not open with the keyboard; focus in "
      << shown.focusWindow.toStdString();
  const KwEEditorState::DialogWindow *dialog =
      shown.dialogWindow(shown.dialogButton("&Apply")->dialog);
  EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(dialog->rect));
  ASSERT_FALSE(dialog->labels.isEmpty());
  for (const KwEEditorState::DialogLabel &label : dialog->labels)
    EXPECT_TRUE(label.isWhole()) << "a label " << label.rect.width() << " px wide needs "
                                 << label.neededWidth;
  // Wide enough for the heading's text, which the box of the same title
  // shows whole: "Robot 127.0.0.1:<port>'s Message of the Day".
  EXPECT_GE(dialog->labels.first().neededWidth, 200);

  ASSERT_TRUE(input().type(QStringLiteral("Closed on Friday")));
  const KwEEditorState::Button *ok = shown.dialogButton("&OK");
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.dialogButton("&OK") != nullptr && s.dialogButton("&OK")->isEnabled;
  }));
  ASSERT_TRUE(input().click(ok->rect.center()));
  EXPECT_TRUE(waitForServer([&robot] {
    return robot.robot().messageOfTheDay() == "Closed on Friday";
  })) << "the robot has \"" << robot.robot().messageOfTheDay() << "\"";
  EXPECT_TRUE(waitForState(
      [](const KwEEditorState &s) { return s.dialogButton("&Apply") == nullptr; }))
      << "the dialog did not close once the robot took the message";

  // The file server's window again: its robot's entry is off.
  ASSERT_TRUE(activateMapWindow(files.name()));
  ASSERT_TRUE(openRobotMenu(&menu));
  EXPECT_FALSE(menu.popupEntry(ROBOT_MOTD)->isEnabled);
  ASSERT_TRUE(closeMenus());
  ASSERT_TRUE(activateMapWindow(robot.name()));
  ASSERT_TRUE(openRobotMenu(&menu));
  EXPECT_TRUE(menu.popupEntry(ROBOT_MOTD)->isEnabled);
  ASSERT_TRUE(closeMenus());
  // The robot's tasks came into its map as it opened: saved back there.
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}
