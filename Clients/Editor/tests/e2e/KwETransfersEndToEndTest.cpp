// Download/Upload as a person meets it, against our own file server
// program on 127.0.0.1: the person logs in with a wrong password first and,
// told so, types the right one at once (the password field has the
// keyboard again) and presses Return; in the robot's folder a map is
// downloaded; the progress window, once the download has ended, offers
// only Close, which the person clicks; the file is on the computer as the
// robot has it, and the program ends cleanly.

#include "KwEEndToEnd.h"
#include "KwEFileServerProgram.h"
#include "KwEMapEditSupport.h"

namespace
{
const QString APP = QStringLiteral("Varevez3");

/// The texts of the shown buttons of the dialog of that caption.
QStringList buttonsOf(const KwEEditorState &state, const QString &dialog)
{
  QStringList texts;
  for (const KwEEditorState::Button &button : state.dialogButtons)
    if (button.dialog == dialog)
      texts << button.text;
  return texts;
}

/// The shown button of that text in the dialog of that caption, or null.
const KwEEditorState::Button *buttonOf(const KwEEditorState &state, const QString &dialog,
                                       const QString &text)
{
  for (const KwEEditorState::Button &button : state.dialogButtons)
    if (button.dialog == dialog && button.text == text)
      return &button;
  return nullptr;
}
} // namespace

TEST_F(KwEEndToEndTest, ATransferAfterARefusedLoginEndsWithOnlyClose)
{
  // The robot's folder holds small.map; "ann" (password "secret") may
  // download and upload.
  KwEFileServerProgram robot(dir());
  QString onRobot;
  if (!robot.startWithMap("small.map", kweSmallMapText(), &onRobot))
    FAIL() << "the file server program did not start: " << robot.log().toStdString();
  const QString local = dir() + "/local";
  ASSERT_TRUE(QDir().mkpath(local));
  editor().setSetting("FileTransfers/localPath", local);
  editor().setSetting("FileTransfers/closeProgress", false);
  ASSERT_TRUE(startEditor());
  ASSERT_TRUE(activateEditor());

  // File > Download/Upload > Select Robot...: the login form, filled
  // field by field with a wrong password.
  ASSERT_TRUE(keys({"alt+f", "d", "s"}));
  KwEEditorState now;
  ASSERT_TRUE(waitForModal(APP + " - Robot Login", &now)) << now.modal.toStdString();
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.focusClass.isEmpty(); }))
      << "nothing in the login dialog has the focus";
  const auto isOnPassword = [](const KwEEditorState &s) { return s.focusName == "passwordEdit"; };
  const auto isOffPassword = [](const KwEEditorState &s) { return s.focusName != "passwordEdit"; };
  for (int i = 0; i < 12 && !isOnPassword(state()); ++i)
  {
    const QRect before = state().focusRect;
    ASSERT_TRUE(keys({"Tab"}));
    ASSERT_TRUE(waitForState([&](const KwEEditorState &s) { return s.focusRect != before; }));
  }
  ASSERT_TRUE(isOnPassword(state())) << "the password field takes no focus";
  ASSERT_TRUE(keys({"shift+Tab"}) && waitForState(isOffPassword) && replaceText("ann"));
  ASSERT_TRUE(keys({"Tab"}) && waitForState(isOnPassword) && input().type("guess"));
  ASSERT_TRUE(keys({"Tab"}) && waitForState(isOffPassword) && replaceText(robot.name()));
  ASSERT_TRUE(keys({"Return"}));

  // Refused: the dialog stays, and the keyboard is in the password field
  // again.
  ASSERT_TRUE(waitForState(isOnPassword, &now))
      << "after the refused login the focus is on " << now.focusClass.toStdString() << " "
      << now.focusName.toStdString();
  EXPECT_EQ(now.modal, APP + " - Robot Login");
  ASSERT_TRUE(input().type("secret"));
  ASSERT_TRUE(keys({"Return"}));
  const QString transfers = APP + " - Download/Upload Files (" + robot.name() + ")";
  ASSERT_TRUE(waitForWindow(transfers)) << input().windowTitles().join(" | ").toStdString();

  // In the robot's files: small.map, then Download.
  ASSERT_TRUE(waitForState([&](const KwEEditorState &s) { return s.dialogs.contains(transfers); }));
  ASSERT_TRUE(activateWindow(transfers));
  ASSERT_TRUE(tabTo("QTableWidget"));
  const QRect transferWindow = input().windowGeometry(transfers);
  ASSERT_TRUE(transferWindow.contains(state().focusRect.center()));
  // The listing may still be on its way: the person types the name again.
  const auto isDownloadable = [&transfers](const KwEEditorState &s) {
    const KwEEditorState::Button *b = buttonOf(s, transfers, "Download ->");
    return b != nullptr && b->isEnabled;
  };
  bool isChosen = false;
  for (int i = 0; i < 5 && !isChosen; ++i)
    isChosen = input().type("small.map") && waitForState(isDownloadable, &now, 1000);
  ASSERT_TRUE(isChosen) << "small.map could not be chosen";
  ASSERT_TRUE(input().click(buttonOf(now, transfers, "Download ->")->rect.center()));

  // The download ends: its window offers only Close.
  const QString progress = APP + " - Download/Upload Progress";
  ASSERT_TRUE(waitForState(
      [&](const KwEEditorState &s) {
        return kweReadBytes(local + "/small.map") == kweSmallMapText() &&
               buttonsOf(s, progress) == QStringList{"&Close"};
      },
      &now))
      << "the finished download's window offers " << buttonsOf(now, progress).join(", ").toStdString();
  ASSERT_TRUE(input().click(buttonOf(now, progress, "&Close")->rect.center()));
  EXPECT_TRUE(waitForState([&](const KwEEditorState &s) { return !s.dialogs.contains(progress); }))
      << "the progress window stays after Close";
  EXPECT_EQ(kweReadBytes(local + "/small.map"), kweReadBytes(onRobot));

  // The person closes the transfer window and ends the program.
  ASSERT_TRUE(waitForState(
      [&](const KwEEditorState &s) { return buttonOf(s, transfers, "&Close") != nullptr; }, &now));
  ASSERT_TRUE(input().click(buttonOf(now, transfers, "&Close")->rect.center()));
  EXPECT_TRUE(waitForState([&](const KwEEditorState &s) { return !s.dialogs.contains(transfers); }));
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  robot.stop();
}
