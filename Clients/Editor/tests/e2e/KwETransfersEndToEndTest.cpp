// Download/Upload as a person meets it, against our own file server
// program on 127.0.0.1: the person logs in with a wrong password first and,
// told so, types the right one at once (the password field has the
// keyboard again) and presses Return; in the robot's folder a map is
// downloaded; the progress window, once the download has ended, offers
// only Close, which the person clicks; the file is on the computer as the
// robot has it, and the program ends cleanly.  At 1024x768 with an empty
// local folder both lists' headings read whole; the users file the README
// shows lets its user in.

#include <QTemporaryDir>

#include "KwEEndToEnd.h"
#include "KwEFileServerProgram.h"
#include "KwEMapEditSupport.h"
#include "RyClientBase.h"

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
  ASSERT_TRUE(downloadFromTheList(transfers, "small.map"));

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

// File > Open on Robot > Select Robot..., left each way a person leaves it
// (a click on Cancel, Return on Cancel, Escape), opened again: the keyboard
// is in its first empty field each time, so what is typed next fills the
// form and Return connects.  Before the first login that is the user
// name; after it, the name is remembered and the keyboard is in the
// password field.  The map of the robot opens after each login.
TEST_F(KwEEndToEndTest, ALoginOpenedAgainAfterCancelHasTheKeyboardInItsFirstEmptyField)
{
  KwEFileServerProgram robot(dir());
  QString onRobot;
  if (!robot.startWithMap("small.map", kweSmallMapText(), &onRobot))
    FAIL() << "the file server program did not start: " << robot.log().toStdString();
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  ASSERT_TRUE(startEditor());
  const QString login = APP + " - Robot Login";

  /// Opens the login and waits for the keyboard in the field of that
  /// name.
  const auto openLogin = [&](const QString &field, const char *after) {
    KwEEditorState now;
    EXPECT_TRUE(activateEditor() && keys({"alt+f", "r", "s"}) && waitForModal(login, &now))
      << after << ": no login dialog came up: " << now.modal.toStdString();
    const bool isThere =
      waitForState([&field](const KwEEditorState &s) { return s.focusName == field; }, &now);
    EXPECT_TRUE(isThere) << after << ": the login opened with the keyboard on "
                         << now.focusClass.toStdString() << " \"" << now.focusName.toStdString()
                         << "\", not on " << field.toStdString();
    return isThere;
  };
  /// Leaves the login one way; true once it is gone.
  enum Way { CLICK_CANCEL, RETURN_ON_CANCEL, ESCAPE };
  const auto leaveLogin = [&](Way way) {
    KwEEditorState now = state();
    bool isDone = false;
    if (way == CLICK_CANCEL)
    {
      const KwEEditorState::Button *cancel = buttonOf(now, login, "&Cancel");
      isDone = cancel != nullptr && input().click(cancel->rect.center());
    }
    else if (way == RETURN_ON_CANCEL)
    {
      for (int i = 0; i < 8 && state().focusName != "cancelButton"; ++i)
      {
        const QRect before = state().focusRect;
        if (!keys({"Tab"}) ||
            !waitForState([&before](const KwEEditorState &s) { return s.focusRect != before; }))
          break;
      }
      isDone = state().focusName == "cancelButton" && keys({"Return"});
    }
    else
    {
      isDone = keys({"Escape"});
    }
    return isDone && waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); });
  };
  /// Types the file's name into the robot's open dialog; true once the
  /// robot's map is shown.
  const auto openTheMap = [&]() {
    const QString open = APP + " - Open File on Robot (" + robot.name() + ")";
    if (!waitForModal(open) || !tabTo("QTableWidget"))
      return false;
    bool isClosed = false;
    for (int i = 0; i < 5 && !isClosed; ++i)
      isClosed = input().type("small.map") && keys({"Return"}) &&
                 waitForState([&open](const KwEEditorState &s) { return s.modal != open; },
                              nullptr, 3000);
    const QString title = robot.name() + ":small.map";
    return isClosed && waitForState([&title](const KwEEditorState &s) {
             return s.isReady && s.hasView && s.title.startsWith(title);
           });
  };

  // Before any login: the user name.
  for (Way way : {CLICK_CANCEL, RETURN_ON_CANCEL, ESCAPE})
  {
    ASSERT_TRUE(openLogin("userNameBox", "before the first login"));
    ASSERT_TRUE(leaveLogin(way)) << "the login was not left the way " << way;
  }
  ASSERT_TRUE(openLogin("userNameBox", "after every way of leaving it"));
  ASSERT_TRUE(input().type("ann") && keys({"Tab"}) && input().type("secret") && keys({"Tab"}) &&
              input().type(robot.name()) && keys({"Return"}));
  ASSERT_TRUE(openTheMap()) << "the first login did not open the robot's map";

  // After it: the password.
  for (Way way : {CLICK_CANCEL, RETURN_ON_CANCEL, ESCAPE})
  {
    ASSERT_TRUE(openLogin("passwordEdit", "after a login"));
    ASSERT_TRUE(leaveLogin(way)) << "the login was not left the way " << way;
  }
  ASSERT_TRUE(openLogin("passwordEdit", "after a login and every way of leaving it"));
  ASSERT_TRUE(input().type("secret") && keys({"Return"}));
  ASSERT_TRUE(openTheMap()) << "the second login did not open the robot's map";
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  robot.stop();
}

namespace
{
/// The users file as the README shows it: its indented lines from
/// "UserInfoVersion1" on; empty when the README has none.
QByteArray readmeUsersFile()
{
  QFile readme(QDir(qEnvironmentVariable("RY_SOURCE_DIR")).filePath("README.md"));
  if (!readme.open(QIODevice::ReadOnly))
    return QByteArray();
  QByteArray file;
  for (const QByteArray &line : readme.readAll().split('\n'))
  {
    if (file.isEmpty() && line != "    UserInfoVersion1")
      continue;
    if (!line.startsWith("    "))
      break;
    file += line.mid(4) + '\n';
  }
  return file;
}
} // namespace

// Our file server with the users file the README shows: it takes the file,
// and the README's user logs in with its password.  Without the file's
// first line the server ends at once with exit code 1, as the README says.
TEST(KwEFileServerUsersFile, TheReadmesUsersFileIsTakenAndOneWithoutItsFirstLineRefused)
{
#ifndef RY_FILESERVER_PROGRAM
  GTEST_SKIP() << "the file server program is not built";
#else
  const QByteArray users = readmeUsersFile();
  ASSERT_TRUE(users.startsWith("UserInfoVersion1\n")) << "the README shows no users file";
  ASSERT_TRUE(users.contains("\nuser ann secret FileDownloading FileUploading\n"))
    << users.toStdString();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    KwEFileServerProgram robot(dir.path());
    ASSERT_TRUE(robot.startWithUsers(users, "small.map", kweSmallMapText()))
      << robot.log().toStdString();
    RyClientBase client;
    const QByteArray port = QByteArray::number(robot.name().section(':', 1).toInt());
    EXPECT_TRUE(client.blockingConnect("127.0.0.1", port.toInt(), false, "ann", "secret"))
      << robot.log().toStdString();
    client.disconnect();
    robot.stop();
  }
  const QString base = dir.filePath("robot");
  const QString headless = dir.filePath("headless-users.txt");
  {
    QFile file(headless);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(users.mid(users.indexOf('\n') + 1));
  }
  QByteArray output;
  EXPECT_EQ(kweRunProgram(QStringLiteral(RY_FILESERVER_PROGRAM),
                          {"-base", base, "-port", "0", "-users", headless}, {}, &output),
            1);
  EXPECT_TRUE(output.contains("Problem loading server user info: no header")) << output.toStdString();
#endif
}

/// Download/Upload on a 1024x768 screen.
class KwESmallScreenTransfersTest : public KwEEndToEndTest
{
protected:
  QSize screenSize() const override { return QSize(1024, 768); }
};

// Download/Upload at 1024x768 with an empty local folder: every heading of
// both file lists shows its whole text, within the window and the screen.
TEST_F(KwESmallScreenTransfersTest, EveryHeadingOfBothFileListsIsReadableWithAnEmptyFolder)
{
  KwEFileServerProgram robot(dir());
  QString onRobot;
  if (!robot.startWithMap("small.map", kweSmallMapText(), &onRobot))
    FAIL() << "the file server program did not start: " << robot.log().toStdString();
  const QString local = dir() + "/empty";
  ASSERT_TRUE(QDir().mkpath(local));
  editor().setSetting("FileTransfers/localPath", local);
  ASSERT_TRUE(startEditor());
  ASSERT_TRUE(activateEditor());

  // File > Download/Upload > Select Robot..., ann's login typed.
  ASSERT_TRUE(keys({"alt+f", "d", "s"}));
  ASSERT_TRUE(waitForModal(APP + " - Robot Login"));
  const auto isOn = [](const char *name) {
    return [name](const KwEEditorState &s) { return s.focusName == name; };
  };
  for (int i = 0; i < 12 && !isOn("passwordEdit")(state()); ++i)
  {
    const QRect before = state().focusRect;
    ASSERT_TRUE(keys({"Tab"}));
    ASSERT_TRUE(waitForState([&](const KwEEditorState &s) { return s.focusRect != before; }));
  }
  ASSERT_TRUE(isOn("passwordEdit")(state())) << "the password field takes no focus";
  ASSERT_TRUE(keys({"shift+Tab"}) && replaceText("ann"));
  ASSERT_TRUE(keys({"Tab"}) && waitForState(isOn("passwordEdit")) && input().type("secret"));
  ASSERT_TRUE(keys({"Tab"}) && replaceText(robot.name()) && keys({"Return"}));
  const QString transfers = APP + " - Download/Upload Files (" + robot.name() + ")";
  ASSERT_TRUE(waitForWindow(transfers)) << input().windowTitles().join(" | ").toStdString();

  // Both lists read: the robot's holds small.map, the local one nothing.
  KwEEditorState now;
  ASSERT_TRUE(waitForState(
    [&](const KwEEditorState &s) {
      return s.rowsOf(transfers).size() == 1 && s.rowsOf(transfers)[0].value(0) == "small.map" &&
             s.dialogHeadings.size() >= 6;
    },
    &now))
    << "the lists are not shown as read";
  const QRect window = input().windowGeometry(transfers);
  const QRect screen(QPoint(0, 0), screenSize());
  int shown = 0;
  for (const KwEEditorState::Heading &heading : now.dialogHeadings)
  {
    if (heading.dialog != transfers)
      continue;
    ++shown;
    SCOPED_TRACE(heading.text.toStdString());
    EXPECT_GE(heading.rect.width(), heading.neededWidth) << "the heading is cut";
    EXPECT_TRUE(window.contains(heading.rect)) << "the heading lies outside its window";
    EXPECT_TRUE(screen.contains(heading.rect)) << "the heading lies outside the screen";
  }
  EXPECT_EQ(shown, 6) << "Name, Size and Date Modified of both lists";
  ASSERT_TRUE(waitForState(
    [&](const KwEEditorState &s) { return buttonOf(s, transfers, "&Close") != nullptr; }, &now));
  ASSERT_TRUE(input().click(buttonOf(now, transfers, "&Close")->rect.center()));
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  robot.stop();
}
