// Preferences as a person changes them: through the Tools menu and the
// dialogs, with real X input, read back from where they take effect.
//
// The log settings dialog is not modal, and there is no window manager:
// when the dialog closes, the keyboard goes to no window at all, so File >
// Exit would never be reached.  The test clicks into the main window again
// afterwards, as a person would, and into the dialog before typing, so
// that its keys cannot go to the main window.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "KwEEndToEnd.h"

namespace
{
/// Whether the file comes to hold the text within the time-out.
bool waitForFileText(const QString &path, const QByteArray &text, int timeoutMsecs)
{
  QElapsedTimer timer;
  timer.start();
  for (;;)
  {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
      return true;
    if (timer.elapsed() > timeoutMsecs)
      return false;
    QThread::msleep(50);
  }
}
} // namespace

// Tools > Output Log Settings: choosing File as the log's destination,
// typing its name and pressing Return starts the log in that file at once
// and stores the choice.
TEST_F(KwEEndToEndTest, TheLogSettingsDialogSendsTheLogToTheFileTyped)
{
  const QString logFile = QDir(dir()).filePath("editor-run.log");
  ASSERT_TRUE(startEditor());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+t", "l"}));
  ASSERT_TRUE(waitForWindow("Output Log Settings"))
    << input().windowTitles().join(" | ").toStdString();
  ASSERT_TRUE(activateWindow("Output Log Settings"));

  // The destination box comes first: "f" picks File, which enables the
  // file chooser box that Tab reaches next.
  ASSERT_TRUE(tabTo("RyQComboBox"));
  ASSERT_EQ(state().focusName, "typeBox");
  ASSERT_TRUE(keys({"f"}));
  ASSERT_TRUE(tabTo("RyQLineEdit"));
  ASSERT_TRUE(input().type(logFile));
  ASSERT_TRUE(keys({"Return"}));

  EXPECT_TRUE(waitForFileText(logFile, "New log created after Output Log Settings changed.",
                              WAIT_MSECS))
    << editor().log().right(2000).toStdString();
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  EXPECT_EQ(editor().setting("Logging/type").toString().toStdString(), "File");
  EXPECT_EQ(editor().setting("Logging/fileName").toString().toStdString(), logFile.toStdString());
}
