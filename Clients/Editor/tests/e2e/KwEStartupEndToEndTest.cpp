// Starting the editor with a file on the command line that cannot be
// opened, as a person meets it: the editor comes up, says so in a box as
// File > Open would, and goes on working once the box is dismissed.

#include <QDir>
#include <QFile>

#include "KwEEndToEnd.h"

namespace
{
const char *const APP = "Varevez3";
const QByteArray SMALL_MAP = "2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 2\n"
                             "Resolution: 10\nVizev: Goal 500 500 0.0 \"\" ICON \"G1\"\n"
                             "DATA\n0 0\n1000 1000\n";
} // namespace

TEST_F(KwEEndToEndTest, AFileOnTheCommandLineThatCannotBeOpenedIsReported)
{
  const QString map = writeFile("floor.map", SMALL_MAP);
  struct Case
  {
    const char *name;
    QString argument;
  };
  const Case cases[] = {
    {"a missing path", QDir(dir()).filePath("gone/nowhere.map")},
    {"a 5,000-character name", QString(4996, QLatin1Char('n')) + ".map"},
    {"a file that is no map", writeFile("notes.txt", "Shopping list\n")},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each run starts from no state of the one before.
    QFile::remove(editor().statePath());
    ASSERT_TRUE(startEditor({c.argument}));

    // The editor is up and tells the user in a box of its own.
    KwEEditorState now;
    ASSERT_TRUE(waitForModal(APP, &now)) << editor().log().right(2000).toStdString();
    EXPECT_TRUE(now.main.width() > 0);
    EXPECT_EQ(now.windows, 0);
    ASSERT_FALSE(now.modalRect.isEmpty());
    // The box takes the keyboard on a click on its margin (no window
    // manager runs), and Return dismisses it.
    ASSERT_TRUE(input().click(QPoint(now.modalRect.x() + 3, now.modalRect.y() + 12)));
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }, &now));
    EXPECT_EQ(now.windows, 0) << "nothing was opened";

    // The editor goes on: a map opens through File > Open, and the
    // editor ends as ever.
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(openFile(map));
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

    const QString log = editor().log();
    EXPECT_FALSE(log.contains("unrecognized command line option"))
      << log.right(2000).toStdString();
    // Only the map that opened is among the recent files.
    EXPECT_EQ(editor().setting("FileHistory/current").toString(), map);
    EXPECT_FALSE(editor().setting("FileHistory/History/history_0").toString().contains(
      c.argument.left(100)));
  }
}
