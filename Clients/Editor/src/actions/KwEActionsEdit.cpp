/*
 * Builds the Undo, Redo and Cut actions on first request and carries out their clicks. Undo and
 * Redo take their text and enabled state straight from the undo manager's signals, while Cut takes
 * its state from the main window. Both history steps go through step(), which refreshes the active
 * edit window afterwards; Cut is handed to that window.
 */
#include "KwEActionsEdit.h"

#include <QApplication>
#include <QCursor>

#include "KwEEditWindow.h"
#include "KwEMainWindow.h"
#include "QtUndoManager.h"
#include "RyQAction.h"
#include "RyQGlobal.h"

namespace {
const char *const EDIT_FOLDER = "edit/";
} // namespace

KwEActionsEdit::KwEActionsEdit(QObject *parent) : RyQActionSet(parent)
{
  if (auto *mainWindow = qobject_cast<KwEMainWindow *>(parent)) {
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEActionsEdit::handleEditWindowActivated);
    handleEditWindowActivated(mainWindow->activeEditWindow());
  }
}

KwEActionsEdit::~KwEActionsEdit() = default;

RyQAction *KwEActionsEdit::getUndoAction()
{
  // The action belongs to parent(). The QPointer turns null if it is deleted there, and the next
  // request then builds a new one.
  if (!myUndoAction.isNull())
    return myUndoAction;
  myUndoAction = new RyQAction(loadIconSet("undo.png", EDIT_FOLDER, false), tr("Undo"),
                               QKeySequence(tr("Ctrl+Z")), parent());
  RyQAction *action = myUndoAction;
  QtUndoManager *manager = QtUndoManager::manager();
  // Without a manager the bare action is returned, neither connected nor given a state.
  if (!RYQ_ASSERT(manager != NULL))
    return action;
  connect(action, &QAction::triggered, this, &KwEActionsEdit::handleUndo);
  connect(manager, &QtUndoManager::undoDescriptionChanged, action,
          &RyQAction::setMenuTextLabel);
  connect(manager, &QtUndoManager::undoDescriptionChanged, action, &RyQAction::setToolTipLabel);
  connect(manager, &QtUndoManager::canUndoChanged, action, &RyQAction::setEnabled);
  // The signals report later changes, so the manager's present state and description are copied
  // once by hand.
  action->setEnabled(manager->canUndo());
  action->setText(manager->undoDescription());
  action->setToolTip(manager->undoDescription());
  // The menu entry and the tip read like the command; the tool button keeps
  // its short label, so that the buttons after it do not move with each edit.
  action->setIconText(tr("Undo"));
  return action;
}

RyQAction *KwEActionsEdit::getRedoAction()
{
  if (!myRedoAction.isNull())
    return myRedoAction;
  myRedoAction = new RyQAction(loadIconSet("redo.png", EDIT_FOLDER, false), tr("Redo"),
                               QKeySequence(tr("Shift+Ctrl+Z")), parent());
  RyQAction *action = myRedoAction;
  QtUndoManager *manager = QtUndoManager::manager();
  if (!RYQ_ASSERT(manager != NULL))
    return action;
  connect(action, &QAction::triggered, this, &KwEActionsEdit::handleRedo);
  connect(manager, &QtUndoManager::redoDescriptionChanged, action,
          &RyQAction::setMenuTextLabel);
  connect(manager, &QtUndoManager::redoDescriptionChanged, action, &RyQAction::setToolTipLabel);
  connect(manager, &QtUndoManager::canRedoChanged, action, &RyQAction::setEnabled);
  action->setEnabled(manager->canRedo());
  action->setText(manager->redoDescription());
  action->setToolTip(manager->redoDescription());
  action->setIconText(tr("Redo"));
  return action;
}

RyQAction *KwEActionsEdit::getCutAction()
{
  if (!myCutAction.isNull())
    return myCutAction;
  myCutAction = new RyQAction(loadIconSet("cut.png", EDIT_FOLDER, false), tr("Cut"),
                              QKeySequence(tr("Ctrl+X")), parent());
  connect(myCutAction.data(), &QAction::triggered, this, &KwEActionsEdit::handleCut);
  // Without a main window the action keeps the enabled state it was created with and has nothing
  // to follow.
  if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt()) {
    connect(mainWindow, &KwEMainWindow::canCutChanged, myCutAction.data(),
            &RyQAction::setEnabled);
    myCutAction->setEnabled(mainWindow->canCut());
  }
  return myCutAction;
}

void KwEActionsEdit::step(bool isUndo)
{
  // Override cursors stack in Qt, so this call needs its matching restore below; an early return
  // in between would leave the wait cursor showing.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  if (isUndo)
    QtUndoManager::manager()->undo(1);
  else
    QtUndoManager::manager()->redo(1);
  QApplication::restoreOverrideCursor();
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  // Looked up after the step, so the refresh goes to the window that is active by then, if there
  // is one.
  KwEEditWindow *window = mainWindow != nullptr ? mainWindow->activeEditWindow() : nullptr;
  if (window != nullptr)
    window->updateContents();
}

void KwEActionsEdit::handleUndo() { step(true); }

void KwEActionsEdit::handleRedo() { step(false); }

void KwEActionsEdit::handleCut()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  KwEEditWindow *window = mainWindow != nullptr ? mainWindow->activeEditWindow() : nullptr;
  if (window != nullptr)
    window->handleCut();
}

// Nothing depends on the window here: Undo and Redo follow the undo manager, Cut follows the main
// window's signal, and handleCut() looks up the window at the click.
void KwEActionsEdit::handleEditWindowActivated(QWidget *) {}
