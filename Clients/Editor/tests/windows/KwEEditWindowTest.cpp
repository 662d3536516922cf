/*
 * Follows an edit window from its caption and proposed save path to its closing, and its place in
 * the main window. TestWindow replaces save() with an outcome the test picks and reports it
 * through finishCloseAfterSave(), so the close prompt can be driven without writing a file. A
 * pushed ChangeCmd makes a window modified, and KwEBoxAnswers supplies the replies to message
 * boxes and keeps their texts. Closed windows are deleted through posted events, which the tests
 * send themselves before they check their QPointers.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "KwETestSupport.h"
#include "KwECommand.h"
#include "KwEEditWindow.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEUndoStack.h"
#include "RyQMessageBox.h"

namespace {

// A command with nothing to do of its own: pushing it is enough to make the undo stack unclean.
class ChangeCmd : public KwECommand
{
public:
  ChangeCmd() : KwECommand("Change", false, 1) {}
};

// A window whose save either ends at once or is finished by the test.
class TestWindow : public KwEEditWindow
{
public:
  using KwEEditWindow::KwEEditWindow;
  // SYNC_OK and SYNC_FAIL report from inside save(). ASYNC returns without reporting, and the save
  // stays open until the test calls complete().
  enum Mode { SYNC_OK, SYNC_FAIL, ASYNC };
  Mode mode = SYNC_OK;
  int saves = 0;
  void save() override
  {
    ++saves;
    if (mode == SYNC_OK)
      complete(true);
    else if (mode == SYNC_FAIL)
      complete(false);
  }
  // Ends a save. On success the stack is emptied and marked clean before finishCloseAfterSave(),
  // so the window no longer counts as modified when a waiting close goes on. On failure the stack
  // is left alone and the window stays modified.
  void complete(bool ok)
  {
    if (ok) {
      undoStack()->clear();
      undoStack()->setClean();
    }
    finishCloseAfterSave(ok);
  }
};

class KwEEditWindowTest : public ::testing::Test
{
protected:
  // Made anew for each test of the fixture and destroyed after it, so the edit windows of these
  // tests find a main window.
  std::unique_ptr<KwEMainWindow> main = std::make_unique<KwEMainWindow>();
};

// An edit window without a main window (a test, or the end of the program)
// looks the main window up without making one and takes its file as local.
TEST(KwEEditWindowAlone, WithoutMainWindowMakesNoneAndShowsALocalFile)
{
  // The test means something only while no main window exists, so it skips itself instead of
  // failing when one is left over.
  if (KwEMainWindow::peekIt() != nullptr)
    GTEST_SKIP() << "a main window outlived an earlier test";
  QPointer<TestWindow> window = new TestWindow("/tmp/copy/big.map");
  EXPECT_FALSE(window->isRemoteFile());
  EXPECT_TRUE(window->getRobotName().isEmpty());
  EXPECT_TRUE(window->getRemoteFilePath().isEmpty());
  EXPECT_EQ(window->getDisplayName(), "big.map");
  EXPECT_EQ(window->windowTitle(), "big.map");
  EXPECT_EQ(window->getSaveFilePath(), "/tmp/copy/big.map");
  EXPECT_TRUE(window->close());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(KwEMainWindow::peekIt(), nullptr);
  // The QPointer turns null if the close has already deleted the window, and deleting null does
  // nothing, so this line fits both cases.
  delete window.data();
}

TEST_F(KwEEditWindowTest, CaptionCarriesOneModifiedMark)
{
  QPointer<TestWindow> window = new TestWindow("/tmp/maps/floor.map");
  EXPECT_EQ(window->windowTitle(), "floor.map");
  EXPECT_EQ(window->getFileName(), "floor.map");
  EXPECT_TRUE(window->getDirPath().startsWith("/tmp/maps"));
  window->undoStack()->push(new ChangeCmd);
  EXPECT_EQ(window->windowTitle(), "floor.map*");
  window->undoStack()->push(new ChangeCmd);
  EXPECT_EQ(window->windowTitle(), "floor.map*");
  // Undoing both commands brings the stack back to its clean state, and the mark goes without a
  // save.
  window->undoStack()->undo(2);
  EXPECT_EQ(window->windowTitle(), "floor.map");

  int changes = 0;
  QObject::connect(window.data(), &KwEEditWindow::filePathNameChanged, [&] { ++changes; });
  // Saving under the path the window already has is no change of name, so the signal stays silent.
  // The second call names another file and sends it once.
  window->setSavedFilePathName("/tmp/maps/floor.map");
  EXPECT_EQ(changes, 0);
  window->setSavedFilePathName("/tmp/other/hall.map");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(window->windowTitle(), "hall.map");
  delete window;
}

TEST_F(KwEEditWindowTest, RobotFileIsShownWithRobotName)
{
  // The robot and its path are recorded under the path of the local copy. This comes before the
  // window is made, since the window is opened with that local path alone.
  main->recordRemoteFile("R1", "/maps/big.map", "/tmp/copy/big.map");
  auto *window = new TestWindow("/tmp/copy/big.map");
  EXPECT_TRUE(window->isRemoteFile());
  EXPECT_EQ(window->getDisplayName(), "R1:big.map");
  EXPECT_EQ(window->windowTitle(), "R1:big.map");
  EXPECT_TRUE(window->getSaveFilePath().endsWith("/big.map"));
  delete window;
}

// A new map is proposed beside the file worked on last, else in the home
// directory (also when that file lay in the root directory).
TEST_F(KwEEditWindowTest, NewMapIsProposedWhereTheUserWorkedLast)
{
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  const QString previous = history->getCurrent();
  // The display name drops the extension and everything from the double underscore on, leaving
  // "Map2". With true as last argument the window has no file yet.
  auto *window = new TestWindow("Map2__1700000000.map", nullptr, nullptr, true);
  EXPECT_EQ(window->getDisplayName(), "Map2");
  EXPECT_FALSE(window->hasFile());
  const struct {
    const char *current;
    QString expected;
  } cases[] = {
      {"/data/floors/lab.map", "/data/floors/Map2.map"},
      {"/lab.map", QDir::homePath() + "/Map2.map"},
      {"", QDir::homePath() + "/Map2.map"}, // the most recent, "/lab.map", is in the root
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.current);
    history->setCurrent(c.current);
    // Both paths are cleaned first, so a doubled slash or a dot in one of them does not count as a
    // difference.
    EXPECT_EQ(QDir::cleanPath(window->getSaveFilePath()), QDir::cleanPath(c.expected));
  }
  // The history is one shared object that outlives this test, so its earlier entry is put back.
  history->setCurrent(previous);
  delete window;
}

TEST_F(KwEEditWindowTest, CleanOrUntouchedWindowClosesWithoutPrompt)
{
  KwEBoxAnswers answers;
  QPointer<TestWindow> untouched = new TestWindow("/tmp/a.map");
  EXPECT_TRUE(untouched->close());
  QPointer<TestWindow> clean = new TestWindow("/tmp/b.map");
  // Asks for the undo stack but pushes nothing. The window before never has its stack asked for by
  // the test, so both ways of being unmodified are covered.
  clean->undoStack();
  EXPECT_TRUE(clean->close());
  // No event loop runs here, so the deferred deletions are sent by name; otherwise the pointers
  // would not be null below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(untouched.isNull());
  EXPECT_TRUE(clean.isNull());
  EXPECT_TRUE(answers.texts.empty());
}

TEST_F(KwEEditWindowTest, ClosePromptAnswers)
{
  // One reply to the prompt and its outcome. The answer is the button's index: 0 yes, 1 no, 2
  // cancel. The closed flag is what close() returns at once, before a late save has ended.
  struct Case {
    const char *name;
    int answer;
    TestWindow::Mode mode;
    bool closed;
    int saves;
    int cancels;
  };
  const Case cases[] = {
      {"yes, save ends at once", 0, TestWindow::SYNC_OK, true, 1, 0},
      // A failed save gives the close up, as Cancel does.
      {"yes, save fails", 0, TestWindow::SYNC_FAIL, false, 1, 1},
      {"yes, save ends later", 0, TestWindow::ASYNC, false, 1, 0},
      {"no", 1, TestWindow::SYNC_OK, true, 0, 0},
      {"cancel", 2, TestWindow::SYNC_OK, false, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KwEBoxAnswers answers;
    answers.answers = {c.answer};
    QPointer<TestWindow> window = new TestWindow("/tmp/maps/floor.map");
    window->mode = c.mode;
    window->undoStack()->push(new ChangeCmd);
    int cancels = 0;
    QObject::connect(window.data(), &KwEEditWindow::cancellingClose,
                     [&](QWidget *w) { EXPECT_EQ(w, window.data()); ++cancels; });
    // With a late save, close() returns false though the user said yes: the save has begun, so
    // saves is 1, but nothing was cancelled, so cancels is 0.
    EXPECT_EQ(window->close(), c.closed);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(answers.texts[0], "Save changes to floor.map?");
    EXPECT_EQ(window->saves, c.saves);
    EXPECT_EQ(cancels, c.cancels);
    EXPECT_EQ(window->isClosing(), c.closed);
    if (!c.closed)
    {
      EXPECT_TRUE(window->windowTitle().endsWith("*"));
    }
    if (c.mode == TestWindow::ASYNC && c.answer == 0) {
      EXPECT_TRUE(window->isCloseAfterSave());
      // The late save now ends and closes the window by itself. The text count stays 1 because the
      // user is not asked again.
      window->complete(true);
      EXPECT_TRUE(window->isClosing());
      EXPECT_EQ(answers.texts.size(), 1);
    }
    if (c.mode == TestWindow::SYNC_FAIL) {
      // A later save made on its own does not close the window.
      window->mode = TestWindow::SYNC_OK;
      // The failed save has dropped the waiting close, so this successful one just makes the
      // window clean: the mark goes and the window stays open.
      window->save();
      EXPECT_FALSE(window->isClosing());
      EXPECT_EQ(window->windowTitle(), "floor.map");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Rows that closed their window have it deleted by the events just sent. Those that kept it
    // open need this delete, or the window would reach into the next row.
    if (window && !window->isClosing())
      delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
  }
}

TEST_F(KwEEditWindowTest, ActiveWindowStackReceivesCommands)
{
  auto *window = new TestWindow("/tmp/maps/floor.map");
  main->addEditWindow(window);
  EXPECT_EQ(main->activeEditWindow(), window);
  // Commands go to the stack that KwEUndoStack::getIt() returns, which has to be that of the
  // active edit window.
  EXPECT_EQ(KwEUndoStack::getIt(), window->undoStack());
}

// How the user leaves an edit window, maximised or not, is how the next
// one opens: whether the window is told so or its frame in the workspace
// is changed directly (its buttons, its menu, a double click on its title).
TEST_F(KwEEditWindowTest, MaximisingOrRestoringAWindowIsRememberedForTheNext)
{
  main->resize(800, 600);
  main->show();
  KwEMainWindowUserPrefs *prefs = main->userPrefs();
  // Set before the window is added, because the frame takes its first state from this preference.
  prefs->setEditMaximized(true);
  auto *window = new TestWindow("/tmp/maps/floor.map");
  main->addEditWindow(window);
  auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->isMaximized());

  struct Step
  {
    const char *what;
    std::function<void()> act;
    bool isFrameMaximized;
    bool isFrameMinimized;
    bool isRemembered;
  };
  // The steps build on each other: each starts from the state the one before left, so their order
  // matters. A minimised window is remembered as not maximised, even straight after a maximised
  // one.
  const Step steps[] = {
      {"window normal", [&] { window->showNormal(); }, false, false, false},
      {"window maximised", [&] { window->showMaximized(); }, true, false, true},
      {"window minimised", [&] { window->showMinimized(); }, false, true, false},
      {"frame maximised", [&] { frame->showMaximized(); }, true, false, true},
      {"frame normal", [&] { frame->showNormal(); }, false, false, false},
      {"frame maximised again", [&] { frame->showMaximized(); }, true, false, true},
      {"frame minimised", [&] { frame->showMinimized(); }, false, true, false},
  };
  for (const Step &step : steps)
  {
    SCOPED_TRACE(step.what);
    step.act();
    // Lets posted events caused by the change be handled before the states are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->isMaximized(), step.isFrameMaximized);
    EXPECT_EQ(frame->isMinimized(), step.isFrameMinimized);
    EXPECT_EQ(prefs->isEditMaximized(), step.isRemembered);
  }

  // Windows taking turns at being the active one change nothing.
  frame->showNormal();
  auto *other = new TestWindow("/tmp/maps/other.map");
  main->addEditWindow(other);
  // The frame was restored, so false is remembered. Passing activity from one window to the other
  // must not turn it into true.
  main->getWorkspace()->setActiveSubWindow(frame);
  main->getWorkspace()->activateNextSubWindow();
  QCoreApplication::processEvents();
  EXPECT_FALSE(prefs->isEditMaximized());
}

} // namespace
