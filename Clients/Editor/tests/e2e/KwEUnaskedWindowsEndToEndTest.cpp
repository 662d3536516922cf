// Windows that come unasked, as a person meets them while working beside a
// robot: our own robot server on 127.0.0.1 pops up "Shall I go to the dock
// now?" ("&Yes" the default button, "&No" the Escape button) and logs every
// answer it receives, changes its message of the day, and goes away.  Each
// comes while the person types a route's name, a Preferences field or an
// object's properties, has a menu open or drags a goal: what the person
// types goes on where it was typed, the menu stays open, the robot
// receives no answer, and one click on the box's button sends exactly one.
// A box the person gave the keyboard answers once however fast its keys
// come, and the File menu opens within a second throughout a flood of the
// robot's questions.  A download's progress window, coming as the download
// starts, leaves the keys in the Download/Upload window.  Without a window
// manager, and under openbox, which gives every new window the keyboard it
// may.

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KwEEndToEnd.h"
#include "KwEFileServerProgram.h"
#include "KwEMapEditSupport.h"
#include "KwERobotWithMap.h"
#include "KwETestPopupServer.h"
#include "RyMapSimple.h"

namespace
{
const char *const QUESTION = "Shall I go to the dock now?";
const QString APP = QStringLiteral("Varevez3");

enum class WindowManager
{
  NONE,
  OPENBOX,
};

/// The robot's map with the robot's tasks, which the Route Builder needs.
QByteArray mapWithTasks()
{
  QByteArray text = kweSmallMapText();
  text.replace("LINES\n",
               "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
               "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" "
               "\"Priority=Important\" \"Desc=The goal\"\n"
               "LINES\n");
  return text;
}

/// The shown dialog's button of that text (without its "&"); null when
/// there is none.
const KwEEditorState::Button *buttonOf(const KwEEditorState &s, const QString &dialog,
                                       const QString &text)
{
  for (const KwEEditorState::Button &button : s.dialogButtons)
    if (button.dialog == dialog && QString(button.text).remove('&') == text)
      return &button;
  return nullptr;
}

/// The route names the Route Builder lists.
QStringList routeNames(const KwEEditorState &s)
{
  QStringList names;
  for (const KwEEditorState::TaskRow &row : s.rows("target"))
    if (row.depth == 0)
      names << row.text;
  return names;
}

std::string joined(const std::vector<std::string> &lines)
{
  std::string all;
  for (const std::string &line : lines)
    all += line + " ";
  return all;
}

} // namespace

class KwEUnaskedWindowsTest : public KwERobotPaneFixture,
                              public ::testing::WithParamInterface<WindowManager>
{
protected:
  void SetUp() override
  {
    KwERobotPaneFixture::SetUp();
    if (GetParam() == WindowManager::OPENBOX)
    {
      ASSERT_TRUE(startWindowManager());
    }
  }

  /// Logs in to the robot and opens its map, then the Route Builder; true
  /// once its lists show.
  bool startBesideTheRobot(KwERobotWithMap &robot, KwETestPopupServer &popups)
  {
    kweSetRobotPaneRoom(editor(), dir());
    if (!robot.start("small.map", mapWithTasks()) || !startEditor() || !activateEditor() ||
        !openOnRobot(robot.name(), "small.map") ||
        !waitForRobot([&popups] { return popups.isListened(); }))
      return false;
    KwEEditorState before = state();
    if (!activateEditor() || !keys({"alt+r", "r"}))
      return false;
    return waitForState([&before](const KwEEditorState &s) {
      return s.hasView && s.view.width() < before.view.width() - 50 && !s.builderTabs.isEmpty();
    });
  }

  /// Waits until the dialog of that caption shows; the state goes to out.
  bool waitForDialog(const QString &caption, KwEEditorState *out = nullptr)
  {
    KwEEditorState now;
    const bool isShown = waitForState(
        [&caption](const KwEEditorState &s) { return s.dialogs.contains(caption); }, &now);
    if (!isShown)
      ADD_FAILURE() << "no " << text(caption) << " came: " << text(now.dialogs.join(" | "));
    if (out != nullptr)
      *out = now;
    return isShown;
  }

  /// Waits until the field with the keyboard holds the text, in the
  /// window of that caption.
  bool waitForTyped(const QString &typed, const QString &window)
  {
    KwEEditorState now;
    const bool isThere = waitForState(
        [&](const KwEEditorState &s) { return s.focusText == typed && s.focusWindow == window; },
        &now);
    if (!isThere)
      ADD_FAILURE() << "the keys went elsewhere: \"" << text(now.focusText) << "\" in "
                    << text(now.focusWindow) << " (" << text(now.focusClass) << "), not \""
                    << text(typed) << "\" in " << text(window);
    return isThere;
  }

  /// The robot's question of that id, its caption "Varevez3 - Dock <id>".
  static QString questionCaption(uint32_t id) { return APP + QStringLiteral(" - Dock %1").arg(id); }

  /// Pops the question up and waits until it shows.
  bool askTheQuestion(KwETestPopupServer &popups, uint32_t id)
  {
    popups.popUp(id, QUESTION, {"&Yes", "&No"},
                 QStringLiteral("Dock %1").arg(id).toUtf8().constData());
    return waitForDialog(questionCaption(id));
  }

  /// Whether the point lies in the dialog's window where the display has
  /// it: a window manager places a new window after the program showed
  /// it, and the program learns of the place a moment later.
  bool isOnTheScreen(const QString &dialog, const QPoint &point)
  {
    return input().windowGeometry(dialog).contains(point);
  }

  /// Clicks the button of the dialog once it can be pressed.
  bool clickDialogButton(const QString &dialog, const QString &button)
  {
    KwEEditorState now;
    if (!waitForState(
            [&](const KwEEditorState &s) {
              const KwEEditorState::Button *b = buttonOf(s, dialog, button);
              return b != nullptr && b->isEnabled && isOnTheScreen(dialog, b->rect.center());
            },
            &now))
    {
      const KwEEditorState::Button *b = buttonOf(now, dialog, button);
      const QRect shown = input().windowGeometry(dialog);
      ADD_FAILURE() << text(dialog) << " shows no enabled " << text(button) << ": the button at "
                    << (b != nullptr ? b->rect.center().x() : -1) << ", "
                    << (b != nullptr ? b->rect.center().y() : -1) << ", the display shows the box at "
                    << shown.x() << ", " << shown.y() << " (" << shown.width() << " x "
                    << shown.height() << ")";
      return false;
    }
    return input().click(buttonOf(now, dialog, button)->rect.center());
  }

  /// The question received no answer, then one click on its No sends
  /// exactly that one.
  void expectOneAnswerFromOneClick(KwETestPopupServer &popups, uint32_t id,
                                   const std::vector<std::string> &before)
  {
    EXPECT_EQ(popups.clicks(), before) << "the robot received an answer from stray keys";
    ASSERT_TRUE(clickDialogButton(questionCaption(id), "No"));
    std::vector<std::string> expected = before;
    expected.push_back(std::to_string(id) + ":1");
    EXPECT_TRUE(waitForRobot([&] { return popups.clicks().size() >= expected.size(); }));
    EXPECT_EQ(popups.clicks(), expected) << joined(popups.clicks());
  }
};

// The person types a route's name, a Preferences field (the Comm page's
// push-to-talk port) and an object's
// properties, has the Help menu open and drags a goal while the robot's
// question comes; then answers a question by its keys, "y" and Return
// 12 ms apart, after a click on its text.
TEST_P(KwEUnaskedWindowsTest, ARobotsQuestionTakesNoKeysTypedForAnotherWindow)
{
  KwERobotWithMap robot({{5000, 6000}});
  KwETestPopupServer popups(robot.robot().base());
  popups.closeWhenAnswered("Thank you.");
  ASSERT_TRUE(startBesideTheRobot(robot, popups));

  // A route's name: "Nor", the question, "th Yard" and Return.
  {
    SCOPED_TRACE("a route's name");
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(keys({"alt+n"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusName == "qt_renamebox"; }))
        << "the new route's name editor did not open";
    ASSERT_TRUE(keys({"ctrl+a"}) && input().type("Nor"));
    ASSERT_TRUE(waitForTyped("Nor", state().focusWindow));
    const QString window = state().focusWindow;
    ASSERT_TRUE(askTheQuestion(popups, 1));
    ASSERT_TRUE(input().type("th Yard"));
    EXPECT_TRUE(waitForTyped("North Yard", window));
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(waitForState(
        [](const KwEEditorState &s) { return routeNames(s).contains("North Yard"); }))
        << text(routeNames(state()).join(", "));
    expectOneAnswerFromOneClick(popups, 1, {});
  }

  // A Preferences field: "/dev/tty", the question, "Y0 " and Escape.
  {
    SCOPED_TRACE("a Preferences field");
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(keys({"alt+t", "p"}));
    ASSERT_TRUE(waitForWindow("Preferences"));
    ASSERT_TRUE(activateWindow("Preferences"));
    // The Comm page's push-to-talk switch port.
    ASSERT_TRUE(keys({"alt+c", "alt+p"}));
    ASSERT_TRUE(waitForState(
        [](const KwEEditorState &s) { return s.focusName == "talkSwitchPortEdit"; }));
    ASSERT_TRUE(replaceText("/dev/tty"));
    ASSERT_TRUE(waitForTyped("/dev/tty", "Preferences"));
    ASSERT_TRUE(askTheQuestion(popups, 2));
    ASSERT_TRUE(input().type("Y0 "));
    EXPECT_TRUE(waitForTyped("/dev/ttyY0 ", "Preferences"));
    ASSERT_TRUE(keys({"Escape"}));
    EXPECT_TRUE(waitForState([this](const KwEEditorState &) {
      return !input().windowTitles().contains("Preferences");
    })) << "Escape did not reach Preferences";
    expectOneAnswerFromOneClick(popups, 2, {"1:1"});
  }

  // An object's properties (a modal dialog): G1's name, the question, the
  // rest of the name and Return.
  {
    SCOPED_TRACE("an object's properties");
    ASSERT_TRUE(activateEditor());
    const QPointF g1(2000, 2000);
    ASSERT_TRUE(state().view.contains(state().toScreen(g1)));
    ASSERT_TRUE(clickAtMap(g1, 1, 2));
    ASSERT_TRUE(waitForModal("Edit Goal"));
    ASSERT_TRUE(replaceText("Des"));
    ASSERT_TRUE(waitForTyped("Des", "Edit Goal"));
    ASSERT_TRUE(askTheQuestion(popups, 3));
    ASSERT_TRUE(input().type("k 1"));
    EXPECT_TRUE(waitForTyped("Desk 1", "Edit Goal"));
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(waitForState([](const KwEEditorState &s) {
      return s.modal.isEmpty() && s.undoText == "Edit Goal";
    })) << "the goal's properties were not applied";
    expectOneAnswerFromOneClick(popups, 3, {"1:1", "2:1"});
  }

  // The Help menu open: it stays open, and Return chooses its About.
  {
    SCOPED_TRACE("a menu open");
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(keys({"alt+h"}));
    KwEEditorState now;
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &now));
    const QRect menu = now.popup;
    ASSERT_TRUE(askTheQuestion(popups, 4));
    EXPECT_TRUE(input().isWindowShownAt(menu)) << "the Help menu closed";
    ASSERT_TRUE(keys({"Return"}));
    const QString about = "About " + APP;
    EXPECT_TRUE(waitForModal(about)) << "the menu's Return did not reach the menu";
    ASSERT_TRUE(keys({"Escape"}));
    EXPECT_TRUE(waitForState([&about](const KwEEditorState &s) { return s.modal != about; }));
    expectOneAnswerFromOneClick(popups, 4, {"1:1", "2:1", "3:1"});
  }

  // A goal dragged: the question comes while the button is down.
  {
    SCOPED_TRACE("a goal dragged");
    ASSERT_TRUE(activateEditor());
    KwEEditorState now = state();
    const int undone = now.undoCount;
    const QPoint from = now.toScreen(QPointF(4000, 2000));
    const QPoint to = now.toScreen(QPointF(4500, 3000));
    ASSERT_TRUE(input().press(from));
    ASSERT_TRUE(input().moveTo(from + (to - from) / 4));
    ASSERT_TRUE(askTheQuestion(popups, 5));
    ASSERT_TRUE(input().moveTo(from + (to - from) / 2));
    ASSERT_TRUE(input().moveTo(to));
    ASSERT_TRUE(input().release());
    EXPECT_TRUE(waitForState([undone](const KwEEditorState &s) {
      return s.undoCount == undone + 1 && s.openGroups == 0;
    })) << "the drag did not move the goal";
    expectOneAnswerFromOneClick(popups, 5, {"1:1", "2:1", "3:1", "4:1"});
  }

  // A box the person gave the keyboard with a click on its text: "y" and
  // Return at once give one answer.
  {
    SCOPED_TRACE("a letter and Return");
    ASSERT_TRUE(askTheQuestion(popups, 6));
    const auto textOf = [](const KwEEditorState &s) {
      const KwEEditorState::DialogWindow *box = s.dialogWindow(questionCaption(6));
      return box != nullptr && !box->labels.isEmpty() ? box->labels.last().rect.center()
                                                       : QPoint(-1, -1);
    };
    KwEEditorState now;
    ASSERT_TRUE(waitForState(
        [&](const KwEEditorState &s) { return isOnTheScreen(questionCaption(6), textOf(s)); },
        &now))
        << "the box's text is not where the display shows the box";
    ASSERT_TRUE(input().click(textOf(now)));
    ASSERT_TRUE(waitForState(
        [](const KwEEditorState &s) { return s.focusWindow == questionCaption(6); }))
        << "a click on the box did not give it the keyboard";
    ASSERT_TRUE(keys({"y", "Return"}));
    // Answered, the robot closes the box: two seconds later it is gone,
    // and any second answer would have reached the robot long before.
    EXPECT_TRUE(waitForState(
        [](const KwEEditorState &s) { return !s.dialogs.contains(questionCaption(6)); }));
    const std::vector<std::string> expected{"1:1", "2:1", "3:1", "4:1", "5:1", "6:0"};
    EXPECT_EQ(popups.clicks(), expected) << joined(popups.clicks());
    // A second answer that came after the robot had closed the box would
    // find no message to send to.
    EXPECT_FALSE(editor().log().contains("handleMessageButtonClicked() cannot find msg") ||
                 editor().log().contains("\"id != -1\""))
        << "the box sent a second answer";
  }

  // The route's name and the goal's are in the map the person saves.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  // The local copy of the robot's map, as the robot got it.
  const QString copy = state().file;
  EXPECT_TRUE(fileLines(copy, "RouteInfo:").contains("RouteInfo: Route \"North Yard\""))
      << text(fileLines(copy, "RouteInfo:").join("\n"));
  std::unique_ptr<RyMapSimple> saved = readMap(copy);
  ASSERT_TRUE(saved);
  EXPECT_NE(findObject(saved.get(), "Desk 1"), nullptr) << "the goal's typed name was not kept";
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
  EXPECT_EQ(popups.clicks().size(), 6u) << joined(popups.clicks());
}

// The robot's message of the day changes and the robot goes away while the
// person types route names: each notice waits for a click, the names are
// whole.
TEST_P(KwEUnaskedWindowsTest, TheMessageOfTheDayAndTheDisconnectedNoticeTakeNoKeys)
{
  KwERobotWithMap robot({{5000, 6000}});
  KwETestPopupServer popups(robot.robot().base(), "");
  ASSERT_TRUE(startBesideTheRobot(robot, popups));
  ASSERT_TRUE(waitForRobot([&popups] { return popups.isMessageOfTheDayListened(); }));

  /// A new route named: the first part, then the notice (by come()), the
  /// rest and Return.
  const auto nameARoute = [&](const QString &first, const QString &rest,
                              const std::function<bool()> &come) {
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(keys({"alt+n"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusName == "qt_renamebox"; }))
        << "the new route's name editor did not open";
    ASSERT_TRUE(keys({"ctrl+a"}) && input().type(first));
    ASSERT_TRUE(waitForTyped(first, state().focusWindow));
    const QString window = state().focusWindow;
    ASSERT_TRUE(come());
    ASSERT_TRUE(input().type(rest));
    EXPECT_TRUE(waitForTyped(first + rest, window));
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(waitForState([&](const KwEEditorState &s) {
      return routeNames(s).contains(first + rest);
    })) << text(routeNames(state()).join(", "));
  };

  {
    SCOPED_TRACE("the message of the day");
    nameARoute("Sou", "th Gate", [&] {
      popups.setMessageOfTheDay("The lab closes at six.");
      return waitForDialog(APP);
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(state().dialogs.contains(APP)) << "the message of the day went unseen";
    ASSERT_TRUE(clickDialogButton(APP, "OK"));
    EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.dialogs.contains(APP); }));
  }

  {
    SCOPED_TRACE("the robot gone");
    const QString notice = APP + " - Robot Disconnected";
    nameARoute("Eas", "t Wing", [&] {
      robot.robot().stop();
      return waitForDialog(notice);
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(state().dialogs.contains(notice)) << "the notice went unseen";
    ASSERT_TRUE(clickDialogButton(notice, "OK"));
    EXPECT_TRUE(
        waitForState([&notice](const KwEEditorState &s) { return !s.dialogs.contains(notice); }));
  }
}

// A robot floods the editor with questions (10,000, 100,000, and 4,500 of
// 2,047 characters each): Alt+F opens the File menu within a second every
// time the person tries while they come.
TEST_P(KwEUnaskedWindowsTest, TheFileMenuOpensThroughoutAFloodOfQuestions)
{
  KwERobotWithMap robot({{5000, 6000}});
  KwETestPopupServer popups(robot.robot().base());
  kweSetRobotPaneRoom(editor(), dir());
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));
  ASSERT_TRUE(startEditor() && activateEditor() && openOnRobot(robot.name(), "small.map"));
  ASSERT_TRUE(waitForRobot([&popups] { return popups.isListened(); }));

  const std::string longText(2047, 'w');
  const struct
  {
    const char *name;
    uint32_t count;
    const char *text;
  } floods[] = {
      {"10,000", 10000, QUESTION},
      {"100,000", 100000, QUESTION},
      {"4,500 long", 4500, longText.c_str()},
  };
  uint32_t next = 1;
  for (const auto &flood : floods)
  {
    SCOPED_TRACE(flood.name);
    ASSERT_TRUE(activateEditor());
    const uint32_t first = next;
    std::thread sender([&] {
      for (uint32_t i = 0; i < flood.count; ++i)
        popups.popUp(first + i, flood.text, {"Yes", "No"}, "Flood");
    });
    next += flood.count;
    // The person tries the File menu five times while the questions come.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
      SCOPED_TRACE(attempt);
      ASSERT_TRUE(keys({"alt+f"}));
      EXPECT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); },
                               nullptr, 1000))
          << "the File menu did not open within a second";
      ASSERT_TRUE(keys({"Escape"}));
      ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));
    }
    sender.join();
    // The robot takes them back before the next flood.
    popups.closeAll(first, next, "Never mind.");
    EXPECT_TRUE(waitForState([](const KwEEditorState &s) {
      return s.dialogs.filter(APP + " - Flood").isEmpty();
    })) << text(state().dialogs.join(" | "));
  }
  EXPECT_TRUE(popups.clicks().empty()) << joined(popups.clicks());
  // The robot's tasks came into its map as it opened: saved, then File >
  // Exit.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
}

// The person drives the robot with Ctrl and the arrow keys on the map
// beside the robot pane while the robot asks its question and then says
// it is paused: the keys go on driving, neither box is answered by them,
// and a click on each sends its one answer.
TEST_P(KwEUnaskedWindowsTest, DrivingWithTheArrowKeysAnswersNoBox)
{
  KwERobotWithMap robot({{5000, 6000}});
  KwETestPopupServer popups(robot.robot().base());
  popups.closeWhenAnswered("Thank you.");
  robot.robot().offerRobotActions("small.map", false);
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));
  ASSERT_TRUE(openRobotPane(robot));
  ASSERT_TRUE(waitForRobot([&popups] { return popups.isListened(); }));
  ASSERT_TRUE(waitForRobot([&] { return robot.robot().isAskedFor("pauseState"); }));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(waitForButton("Stop", true));

  /// Drives forward with the keys until the robot has received more
  /// drive commands than before; a blank and Return go with them.
  const auto drive = [&]() {
    const int before = robot.robot().countCommands("driveJoystick(");
    return keys({"ctrl+Up", "ctrl+Up", "space", "Return", "ctrl+Up"}) &&
           waitForRobot([&] { return robot.robot().countCommands("driveJoystick(") > before; });
  };
  ASSERT_TRUE(drive()) << "the arrow keys do not drive the robot: " << robot.received();

  {
    SCOPED_TRACE("the robot's question");
    ASSERT_TRUE(askTheQuestion(popups, 1));
    EXPECT_TRUE(drive()) << "the keys went elsewhere: " << robot.received();
    expectOneAnswerFromOneClick(popups, 1, {});
  }

  {
    SCOPED_TRACE("the robot paused");
    robot.robot().setPauseState(-1);
    const QString paused = APP + " - Robot Paused";
    ASSERT_TRUE(waitForDialog(paused));
    ASSERT_TRUE(activateEditor());
    EXPECT_TRUE(drive()) << "the keys went elsewhere: " << robot.received();
    EXPECT_EQ(robot.robot().countCommands("pauseCancel("), 0)
        << "a key typed for the map pressed Continue";
    ASSERT_TRUE(clickDialogButton(paused, "Continue"));
    EXPECT_TRUE(waitForRobot([&] { return robot.robot().countCommands("pauseCancel(") == 1; }));
    robot.robot().setPauseState(0);
    EXPECT_TRUE(waitForState([&](const KwEEditorState &s) { return !s.dialogs.contains(paused); }));
    EXPECT_EQ(robot.robot().countCommands("pauseCancel("), 1);
  }

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
  EXPECT_EQ(popups.clicks(), std::vector<std::string>{"1:1"});
}

// A download's progress window comes as the download starts, while the
// person goes on typing in the Download/Upload window: the keys stay
// there, and the progress window waits for a click on its Close.
TEST_P(KwEUnaskedWindowsTest, ADownloadsProgressTakesNoKeysTypedInTheTransferWindow)
{
  KwEFileServerProgram robot(dir());
  QString onRobot;
  if (!robot.startWithMap("small.map", kweSmallMapText(), &onRobot))
    FAIL() << "the file server program did not start: " << text(robot.log());
  const QString local = dir() + "/local";
  ASSERT_TRUE(QDir().mkpath(local));
  editor().setSetting("FileTransfers/localPath", local);
  editor().setSetting("FileTransfers/closeProgress", false);
  kweSetRobotPaneRoom(editor(), dir());
  ASSERT_TRUE(startEditor());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(logInOnRobot(robot.name(), {"alt+f", "d", "s"}));
  const QString transfers = APP + " - Download/Upload Files (" + robot.name() + ")";
  ASSERT_TRUE(waitForDialog(transfers));
  ASSERT_TRUE(activateWindow(transfers));
  ASSERT_TRUE(tabTo("QTableWidget"));
  ASSERT_TRUE(downloadFromTheList(transfers, "small.map"));

  // The person goes on typing as the progress comes.
  ASSERT_TRUE(input().type("sm"));
  const QString progress = APP + " - Download/Upload Progress";
  ASSERT_TRUE(waitForDialog(progress));
  ASSERT_TRUE(input().type("all.map"));
  KwEEditorState now;
  EXPECT_TRUE(waitForState([&](const KwEEditorState &s) { return s.focusWindow == transfers; },
                           &now))
      << "the keys went to " << text(now.focusWindow) << " (" << text(now.focusClass) << ")";
  ASSERT_TRUE(clickDialogButton(progress, "Close"));
  EXPECT_TRUE(waitForState([&](const KwEEditorState &s) { return !s.dialogs.contains(progress); }));
  EXPECT_EQ(kweReadBytes(local + "/small.map"), kweReadBytes(onRobot));

  ASSERT_TRUE(clickDialogButton(transfers, "Close"));
  EXPECT_TRUE(waitForState([&](const KwEEditorState &s) { return !s.dialogs.contains(transfers); }));
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
  robot.stop();
}

// The person starts the editor, on nothing and on a map, and presses Alt+F
// as soon as its window shows, without a click on it: the File menu
// opens, Escape closes it, and File > Exit by its keys ends the program.
TEST_P(KwEUnaskedWindowsTest, TheMainWindowHasTheKeyboardAsItShows)
{
  const QString map = writeFile("floor.map", kweSmallMapText());
  const struct
  {
    const char *name;
    QStringList arguments;
  } starts[] = {
      {"on nothing", {}},
      {"on a map", {map}},
  };
  for (const auto &start : starts)
  {
    SCOPED_TRACE(start.name);
    // Each run starts from no state of the one before.
    QFile::remove(editor().statePath());
    ASSERT_TRUE(launchEditor(start.arguments));
    // The window as the display shows it, its title the program's name
    // and the map's.
    QElapsedTimer timer;
    timer.start();
    const auto isShown = [this] {
      for (const QString &title : input().windowTitles())
        if (title.startsWith(APP))
          return true;
      return false;
    };
    while (!isShown() && timer.elapsed() < WAIT_MSECS && editor().isRunning())
      QThread::msleep(POLL_MSECS);
    ASSERT_TRUE(isShown()) << "the editor's window did not show";
    ASSERT_TRUE(keys({"alt+f"}));
    KwEEditorState menu;
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &menu))
        << "Alt+F opened no menu: the keyboard is in \"" << text(menu.focusWindow)
        << "\", the main window " << (menu.isActive ? "active" : "not active");
    EXPECT_NE(menu.popupEntry("E&xit"), nullptr) << "the menu that opened is not File";
    EXPECT_TRUE(input().isWindowShownAt(menu.popup));
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));
    EXPECT_TRUE(state().isActive);
    EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
  }
  // The map was only looked at.
  EXPECT_EQ(kweReadBytes(map), kweSmallMapText());
}

// The person clicks a window that came unasked as soon as it shows (well
// within the first second, while a window manager's activation of the new
// window is given back to the main window), on its text or on its title
// bar: the robot's question and its message of the day.  The window keeps
// the keyboard and takes the keys: the question's "n" answers No, and the
// robot receives that one answer; Escape closes the message of the day.
TEST_P(KwEUnaskedWindowsTest, AClickOnABoxAsItComesGivesItTheKeyboard)
{
  KwERobotWithMap robot({{5000, 6000}});
  KwETestPopupServer popups(robot.robot().base(), "");
  popups.closeWhenAnswered("Thank you.");
  kweSetRobotPaneRoom(editor(), dir());
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));
  ASSERT_TRUE(startEditor() && activateEditor() && openOnRobot(robot.name(), "small.map"));
  ASSERT_TRUE(waitForRobot([&popups] { return popups.isListened(); }));
  ASSERT_TRUE(waitForRobot([&popups] { return popups.isMessageOfTheDayListened(); }));

  const bool hasFrames = GetParam() == WindowManager::OPENBOX;
  const struct
  {
    const char *name;
    bool isQuestion;
  } kinds[] = {
      {"the robot's question", true},
      {"the message of the day", false},
  };
  const struct
  {
    const char *name;
    bool isTitleBar;
  } places[] = {
      {"its text", false},
      {"its title bar", true},
  };
  uint32_t id = 0;
  int day = 0;
  std::vector<std::string> expected;
  for (const auto &kind : kinds)
  {
    for (const auto &place : places)
    {
      SCOPED_TRACE(std::string(kind.name) + ", " + place.name);
      // Without a window manager a window has no title bar.
      if (place.isTitleBar && !hasFrames)
        continue;
      ASSERT_TRUE(activateEditor());
      QString caption;
      if (kind.isQuestion)
      {
        caption = questionCaption(++id);
        ASSERT_TRUE(askTheQuestion(popups, id));
      }
      else
      {
        caption = APP;
        popups.setMessageOfTheDay("The lab closes at " + std::to_string(5 + ++day) + ".");
        ASSERT_TRUE(waitForDialog(caption));
      }
      // Where the person clicks, once the display shows the window there.
      const auto target = [&](const KwEEditorState &s) {
        if (place.isTitleBar)
        {
          const QRect box = input().windowGeometry(caption);
          const QMargins frame = input().frameMargins(caption);
          return box.isEmpty() || frame.top() <= 0
                     ? QPoint(-1, -1)
                     : QPoint(box.center().x(), box.top() - frame.top() / 2);
        }
        const KwEEditorState::DialogWindow *box = s.dialogWindow(caption);
        if (box == nullptr || box->labels.isEmpty())
          return QPoint(-1, -1);
        const QPoint at = box->labels.last().rect.center();
        return isOnTheScreen(caption, at) ? at : QPoint(-1, -1);
      };
      KwEEditorState now;
      ASSERT_TRUE(waitForState([&](const KwEEditorState &s) { return target(s).x() >= 0; }, &now))
          << "the window is not where the display shows it";
      ASSERT_TRUE(input().click(target(now)));
      ASSERT_TRUE(waitForState([&](const KwEEditorState &s) { return s.focusWindow == caption; },
                               &now))
          << "the click left the keyboard in " << text(now.focusWindow);
      if (kind.isQuestion)
      {
        // The person answers with the box's key for No.
        ASSERT_TRUE(keys({"n"}));
        expected.push_back(std::to_string(id) + ":1");
        EXPECT_TRUE(waitForRobot([&] { return popups.clicks().size() >= expected.size(); }))
            << "the box's key reached no box: the keyboard is in " << text(state().focusWindow);
        EXPECT_EQ(popups.clicks(), expected) << joined(popups.clicks());
      }
      else
      {
        ASSERT_TRUE(keys({"Escape"}));
      }
      EXPECT_TRUE(waitForState(
          [&caption](const KwEEditorState &s) { return !s.dialogs.contains(caption); }))
          << "the window's keys did not reach it: the keyboard is in "
          << text(state().focusWindow);
    }
  }

  // The person goes on in the main window.
  glanceAtTheFileMenu();
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << text(editor().log().right(2000));
  EXPECT_EQ(popups.clicks(), expected) << joined(popups.clicks());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, KwEUnaskedWindowsTest,
                         ::testing::Values(WindowManager::NONE, WindowManager::OPENBOX),
                         [](const ::testing::TestParamInfo<WindowManager> &info) {
                           return info.param == WindowManager::NONE ? "NoWindowManager"
                                                                    : "Openbox";
                         });
