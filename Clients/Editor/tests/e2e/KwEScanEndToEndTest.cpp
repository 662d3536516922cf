// A robot's scan log as a person meets it without the scan-processing
// engine: it opens, the processing fails at once with a clear report, the
// editor stays usable and the log is left as it was.

#include <QDir>
#include <QFile>

#include "KwEEndToEnd.h"

namespace
{
const char *const APP = "Varevez3";
const QByteArray SCAN_LOG = "LaserOdometryLog\nversion: 3\nlocationTypes: robot\n"
                            "sick1conf: -90 90 361\ntime: 0.1\nrobot: 0 0 0\n";
} // namespace

/// Gives the keyboard to the message box that is up, as a person does: a
/// click on it (the display runs no window manager).  The box stands in
/// the middle of the main window.
static bool focusMessageBox(KwEXInput &input, const KwEEditorState &state)
{
  return input.click(state.main.center());
}

TEST_F(KwEEndToEndTest, AScanLogFailsToProcessWithoutTheEngineAndIsLeftAlone)
{
  const QString scan = writeFile("hall.2d", SCAN_LOG);
  ASSERT_TRUE(startEditor({scan}));

  // The scan starts by itself and fails at once, saying why.
  KwEEditorState now;
  ASSERT_TRUE(waitForModal(QString("%1 - Scan Error").arg(APP), &now))
    << editor().log().right(2000).toStdString();
  ASSERT_TRUE(focusMessageBox(input(), now));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState(
    [&scan](const KwEEditorState &s) { return s.modal.isEmpty() && s.file == scan; }, &now));
  EXPECT_EQ(now.windows, 1);
  EXPECT_TRUE(now.hasView) << "the scan window stays open";
  EXPECT_FALSE(now.canSave) << "nothing was made that could be saved";

  // Leaving the editor asks whether to close the scan that was never
  // saved as a map; "Yes" (Shift+Tab from the default "No"; the editor is
  // active, so the question has the keyboard) lets it end.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(chooseFromFileMenu('x'));
  ASSERT_TRUE(waitForModal(APP, &now));
  ASSERT_TRUE(keys({"shift+Tab", "space"}));
  ASSERT_TRUE(editor().waitForExit(WAIT_MSECS)) << "the editor did not end";
  EXPECT_EQ(editor().exitCode(), 0);

  QFile file(scan);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), SCAN_LOG) << "the scan log is unchanged";
  EXPECT_EQ(QDir(dir()).entryList({"*.map", "*.wld", "*.jpg"}, QDir::Files), QStringList())
    << "nothing was written";
}
