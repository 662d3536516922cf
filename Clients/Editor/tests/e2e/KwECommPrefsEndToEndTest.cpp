// The connection choices of Tools > Preferences > Comm as a person makes
// them, with real X input, before any robot was connected to: they are
// stored, shown again after a restart, and changed again from there.  The
// table of intervals behind the page's Advanced... lists nothing until a
// robot is connected, then the robot's figures with their intervals.
//
// The dialog is not modal and there is no window manager: the test clicks
// into the dialog before it types, and into the main window afterwards.

#include <QFile>

#include "KwEEndToEnd.h"
#include "KwEMapEditSupport.h"
#include "KwERobotWithMap.h"

namespace
{
const char *const TCP_ONLY_KEY = "Client/isTcpOnly";
} // namespace

TEST_F(KwEEndToEndTest, TcpOnlyIsKeptAcrossARestart)
{
  const QString map = writeFile("room.map", "2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\n"
                                            "NumPoints: 2\nResolution: 100\nDATA\n0 0\n1000 1000\n");

  // Tools > Preferences, the Comm page, its "TCP/IP only" switched over
  // with the space bar, and OK (the default button).
  const auto toggleTcpOnly = [this]() {
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(keys({"alt+t", "p"}));
    ASSERT_TRUE(waitForWindow("Preferences"))
      << input().windowTitles().join(" | ").toStdString();
    ASSERT_TRUE(activateWindow("Preferences"));
    ASSERT_TRUE(keys({"alt+c"}));
    ASSERT_TRUE(tabTo("RyQCheckBox"));
    ASSERT_EQ(state().focusName.toStdString(), "tcpOnlyCheckBox");
    ASSERT_TRUE(keys({"space", "Return"}));
    ASSERT_TRUE(waitForState([this](const KwEEditorState &) {
      return !input().windowTitles().contains("Preferences");
    })) << "the dialog stays open";
  };

  ASSERT_TRUE(startEditor({map}));
  ASSERT_TRUE(waitForMap(map));
  toggleTcpOnly();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_TRUE(editor().setting(TCP_ONLY_KEY).isValid()) << "the choice was stored";
  EXPECT_TRUE(editor().setting(TCP_ONLY_KEY).toBool());

  // The next run shows it on: the same key switches it off again, and that
  // is kept too.  The state the first run left must not pass for this
  // run's.
  QFile::remove(editor().statePath());
  ASSERT_TRUE(startEditor());
  toggleTcpOnly();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_TRUE(editor().setting(TCP_ONLY_KEY).isValid());
  EXPECT_FALSE(editor().setting(TCP_ONLY_KEY).toBool())
    << "the second run did not show the stored choice";
}


// Tools > Preferences, its Comm page, Advanced...: without a robot the
// table is empty (with no map, and with a map of the computer's, opened
// twice); with the map of a robot open it lists what that robot sends,
// its figures every 100 ms, also though the table was made before.  The
// person leaves both dialogs with Escape each time.
TEST_F(KwEEndToEndTest, TheCommPagesIntervalsAreListedOnceARobotIsConnected)
{
  KwERobotWithMap robot({{3000, 6000}});
  ASSERT_TRUE(robot.start("small.map", kweSmallMapText()));
  kweSetRobotPaneRoom(editor(), dir());
  const QString local = writeFile("room.map", roomMapText(5000, 500, QByteArray()));
  const QString advanced = "Varevez3 - Advanced Comm Preferences";
  const auto intervalRows = [&](const char *when) {
    KwEEditorState now;
    EXPECT_TRUE(activateEditor() && keys({"alt+t", "p"}) && waitForWindow("Preferences") &&
                activateWindow("Preferences") && keys({"alt+c", "alt+a"}) &&
                waitForModal(advanced, &now))
      << when << ": the Advanced Comm Preferences did not open: " << now.modal.toStdString();
    // The table is filled before the dialog is shown.
    const QList<QStringList> rows = now.rowsOf(advanced);
    EXPECT_TRUE(keys({"Escape"}) &&
                waitForState([&](const KwEEditorState &s) { return !s.dialogs.contains(advanced); }))
      << when;
    EXPECT_TRUE(activateWindow("Preferences") && keys({"Escape"}) &&
                waitForState([this](const KwEEditorState &) {
                  return !input().windowTitles().contains("Preferences");
                }))
      << when << ": Preferences stays open";
    QStringList texts;
    for (const QStringList &row : rows)
      texts << row.join(": ");
    return texts;
  };

  ASSERT_TRUE(startEditor());
  EXPECT_EQ(intervalRows("without a map"), QStringList());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(openFile(local));
  EXPECT_EQ(intervalRows("with the computer's map"), QStringList());
  EXPECT_EQ(intervalRows("opened again"), QStringList());

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(openOnRobot(robot.name(), "small.map"));
  const QStringList rows = intervalRows("with the robot's map");

  EXPECT_TRUE(rows.contains("Robot: 100")) << rows.join(", ").toStdString();
  // The robot's tasks, brought into its map when it opened, are saved
  // back on the robot before the person quits.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}
