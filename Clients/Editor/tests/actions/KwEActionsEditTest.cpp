// The Edit actions undo and redo through the undo kit's manager, read like
// the command they will undo, and cut in the active window.

#include <QApplication>

#include "KwEActionsEdit.h"
#include "KwEActionsTestSupport.h"
#include "KwECmdMapItemRename.h"
#include "KwECommand.h"
#include "KwEUndoStack.h"
#include "QtUndoManager.h"
#include "RyQAction.h"
#include "RyQCoordDataSubject.h"
#include "RyQMapData.h"

namespace {

/// A window that counts its cuts and its refreshes.
class CountingWindow : public KwEEditWindow
{
public:
  using KwEEditWindow::KwEEditWindow;
  // Counts the call and does not pass it on to KwEEditWindow, so a cut in these tests shows up
  // only in the counter.
  void handleCut() override { ++cuts; }
  void updateContents() override { ++updates; }
  int cuts = 0;
  int updates = 0;
};

// Overrides neither undo nor redo, so pushing or undoing it serves to move the stack's position,
// and no map is needed.
class ChangeCmd : public KwECommand
{
public:
  ChangeCmd() : KwECommand("Change", false, 1) {}
};

using KwEActionsEditTest = KwEActionsMapTest;

} // namespace

TEST_F(KwEActionsEditTest, UndoAndRedoFollowTheFocusedWindowsHistory)
{
  auto *actions = new KwEActionsEdit(myMain.get());
  RyQAction *undo = actions->getUndoAction();
  RyQAction *redo = actions->getRedoAction();
  // A second call returns the same action, so the pointers held here are the ones whose state
  // changes below.
  EXPECT_EQ(undo, actions->getUndoAction());
  EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
  EXPECT_EQ(redo->shortcut(), QKeySequence("Shift+Ctrl+Z"));

  KwEEditMapWindow *window = open(myPath);
  ASSERT_NE(window, nullptr);
  // Reports the focus change to the manager by hand, so the test does not depend on the window
  // system giving the map view real focus.
  QtUndoManager::manager()->handleFocusChanged(nullptr, window->mapView());
  EXPECT_FALSE(undo->isEnabled()) << "nothing to undo yet";
  EXPECT_FALSE(redo->isEnabled());

  RyQCoordDataSubject *goal = window->mapData()->findObject("G1", true);
  ASSERT_NE(goal, nullptr);
  window->undoStack()->push(new KwECmdMapItemRename(window->map(), goal, "Lobby"));
  EXPECT_TRUE(undo->isEnabled());
  // The text names the goal as it was before the rename: G1, not Lobby.
  EXPECT_EQ(undo->text(), "Undo Rename G1");
  EXPECT_EQ(undo->toolTip(), "Undo Rename G1");
  // QAction derives the icon text from the text unless it is set separately, so without its own
  // value it would grow to "Undo Rename G1" too.
  EXPECT_EQ(undo->iconText(), "Undo") << "the tool button's label stays short";
  EXPECT_TRUE(window->windowTitle().endsWith("*"));

  // The stack holds one command, so a single undo leaves nothing to undo, one step to redo and a
  // title without the star.
  undo->trigger();
  EXPECT_EQ(goal->getMapObjectName(), "G1");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_EQ(redo->text(), "Redo Rename G1");
  EXPECT_EQ(redo->toolTip(), "Redo Rename G1");
  EXPECT_EQ(redo->iconText(), "Redo");
  EXPECT_FALSE(window->windowTitle().endsWith("*"));

  redo->trigger();
  EXPECT_EQ(goal->getMapObjectName(), "Lobby");
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_TRUE(window->windowTitle().endsWith("*"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";

  // An action made later starts from the manager's state.
  auto *later = new KwEActionsEdit(myMain.get());
  // No focus change or push follows the construction, so these values can only come from state
  // read while the action was being set up.
  EXPECT_TRUE(later->getUndoAction()->isEnabled());
  EXPECT_EQ(later->getUndoAction()->text(), "Undo Rename G1");
  EXPECT_EQ(later->getUndoAction()->toolTip(), "Undo Rename G1");
  EXPECT_EQ(later->getUndoAction()->iconText(), "Undo");
}

TEST_F(KwEActionsEditTest, UndoWithoutAnEditWindowStillUndoes)
{
  auto *actions = new KwEActionsEdit(myMain.get());
  QWidget view;
  KwEUndoStack stack;
  // The stack is tied to a plain widget that is never added to the main window, so undo has to
  // find it through the manager alone.
  QtUndoManager::manager()->associateView(&view, stack.getStack());
  QtUndoManager::manager()->handleFocusChanged(nullptr, &view);
  stack.push(new ChangeCmd);
  ASSERT_EQ(myMain->activeEditWindow(), nullptr);
  actions->getUndoAction()->trigger();
  EXPECT_FALSE(stack.canUndo());
  EXPECT_TRUE(stack.canRedo());
  // The manager is reached through a static call and outlives this test, so the link must go
  // before the local view and stack are destroyed.
  QtUndoManager::manager()->disassociateView(&view);
}

TEST_F(KwEActionsEditTest, CutFollowsTheMainWindowAndCutsInTheActiveWindow)
{
  auto *actions = new KwEActionsEdit(myMain.get());
  RyQAction *cut = actions->getCutAction();
  EXPECT_EQ(cut->shortcut(), QKeySequence("Ctrl+X"));
  EXPECT_EQ(cut->isEnabled(), myMain->canCut());

  // No active window: nothing to cut, nothing happens.
  cut->trigger();

  auto *window = new CountingWindow("/tmp/notes.txt");
  myMain->addEditWindow(window);
  ASSERT_EQ(myMain->activeEditWindow(), window);
  // Emitted by hand, so the action follows the signal's argument and no real selection is needed.
  emit myMain->canCutChanged(true);
  EXPECT_TRUE(cut->isEnabled());
  cut->trigger();
  EXPECT_EQ(window->cuts, 1);
  emit myMain->canCutChanged(false);
  EXPECT_FALSE(cut->isEnabled());

  // Undo refreshes the active window.
  KwEUndoStack *stack = window->undoStack();
  QtUndoManager::manager()->associateView(window, stack->getStack());
  QtUndoManager::manager()->handleFocusChanged(nullptr, window);
  stack->push(new ChangeCmd);
  actions->getUndoAction()->trigger();
  // Exactly one refresh over both the push and the undo: a refresh on the push as well would make
  // it 2.
  EXPECT_EQ(window->updates, 1);
  // Must come before the delete, while the window and its undo stack still exist.
  QtUndoManager::manager()->disassociateView(window);
  delete window;
}
