// The connection choices of Tools > Preferences > Comm as a person makes
// them, with real X input, before any robot was connected to: they are
// stored, shown again after a restart, and changed again from there.  The
// table of intervals behind the page's Advanced... lists nothing while no
// robot is connected.
//
// The dialog is not modal and there is no window manager: the test clicks
// into the dialog before it types, and into the main window afterwards.

#include <QFile>

#include "KwEEndToEnd.h"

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


// Tools > Preferences, its Comm page, Advanced...: with no robot connected
// the table of intervals is empty, with no map and with a map of the
// computer's, opened again too.  The person leaves both dialogs with
// Escape each time.
TEST_F(KwEEndToEndTest, TheCommPagesIntervalsAreEmptyWithoutARobot)
{
  const QString local = writeFile("room.map", roomMapText(5000, 500, QByteArray()));
  const QString advanced = "Varevez3 - Advanced Comm Preferences";
  const auto intervalRows = [&](const char *when) {
    KwEEditorState now;
    EXPECT_TRUE(activateEditor() && keys({"alt+t", "p"}) && waitForWindow("Preferences") &&
                activateWindow("Preferences") && keys({"alt+c", "alt+a"}) &&
                waitForModal(advanced, &now))
      << when << ": the Advanced Comm Preferences did not open: " << now.modal.toStdString();
    const QList<QStringList> rows = now.rowsOf(advanced);
    EXPECT_TRUE(keys({"Escape"}) &&
                waitForState([&](const KwEEditorState &s) { return !s.dialogs.contains(advanced); }))
      << when;
    EXPECT_TRUE(activateWindow("Preferences") && keys({"Escape"}) &&
                waitForState([this](const KwEEditorState &) {
                  return !input().windowTitles().contains("Preferences");
                }))
      << when << ": Preferences stays open";
    return rows;
  };

  ASSERT_TRUE(startEditor());
  EXPECT_TRUE(intervalRows("without a map").isEmpty());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(openFile(local));
  EXPECT_TRUE(intervalRows("with the computer's map").isEmpty());
  EXPECT_TRUE(intervalRows("opened again").isEmpty());
  ASSERT_TRUE(activateEditor());
  EXPECT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
}
