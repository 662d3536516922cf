// The preferences dialog's "Reset..." as a person uses it, with real X
// input: the messages the user had switched off ("do not show this again")
// come back only when the reset is confirmed with OK; Cancel leaves them
// switched off.
//
// The dialog is not modal and there is no window manager: the test clicks
// into the dialog before it types, and into the main window afterwards.

#include <QFile>

#include "KwEEndToEnd.h"

namespace
{
const char *const APP = "Varevez3";
const char *const MESSAGE_KEY = "Messages/downloadRobotTasks";
} // namespace

TEST_F(KwEEndToEndTest, ResetPreferencesBringsSwitchedOffMessagesBackOnlyOnOk)
{
  editor().setSetting(MESSAGE_KEY, false);
  ASSERT_TRUE(startEditor());

  // Tools > Preferences, "Reset...", answered "Yes"; then the dialog's
  // Cancel (OK the second time round).
  const auto resetAndLeave = [this](const QStringList &leaveKeys) {
    ASSERT_TRUE(activateEditor());
    ASSERT_TRUE(keys({"alt+t", "p"}));
    ASSERT_TRUE(waitForWindow("Preferences"))
      << input().windowTitles().join(" | ").toStdString();
    ASSERT_TRUE(activateWindow("Preferences"));
    ASSERT_TRUE(tabTo("QPushButton"));
    ASSERT_EQ(state().focusName.toStdString(), "resetButton");
    ASSERT_TRUE(keys({"space"}));
    KwEEditorState asked;
    ASSERT_TRUE(waitForModal(QString("%1 - Reset Preferences").arg(APP), &asked));
    // "No", the default, has the focus; one step back is "Yes".
    const QString question = QString("%1 - Reset Preferences").arg(APP);
    ASSERT_TRUE(activateWindow(question))
      << input().windowTitles().join(" | ").toStdString() << " at "
      << input().windowGeometry(question).x() << "," << input().windowGeometry(question).y();
    const QRect no = state().focusRect;
    ASSERT_TRUE(keys({"shift+Tab"}));
    ASSERT_TRUE(waitForState([&no](const KwEEditorState &s) {
      return s.focusRect.y() == no.y() && s.focusRect.x() < no.x();
    })) << "the focus did not move on to \"Yes\"";
    ASSERT_TRUE(keys({"space"}));
    ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
    ASSERT_TRUE(activateWindow("Preferences"));
    ASSERT_TRUE(keys(leaveKeys));
    ASSERT_TRUE(waitForState([this](const KwEEditorState &) {
      return !input().windowTitles().contains("Preferences");
    })) << "the dialog stays open";
  };

  resetAndLeave({"Escape"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_TRUE(editor().setting(MESSAGE_KEY).isValid()) << "Cancel keeps the choice";
  EXPECT_FALSE(editor().setting(MESSAGE_KEY).toBool());

  // Again, and this time OK (the dialog's default button).  The state the
  // first run left must not pass for the second run's.
  QFile::remove(editor().statePath());
  ASSERT_TRUE(startEditor());
  resetAndLeave({"Return"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().setting(MESSAGE_KEY).isValid()) << "OK confirms the reset";
}
