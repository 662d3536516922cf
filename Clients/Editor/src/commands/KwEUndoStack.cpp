/*
 * Wraps a QtUndoStack and adds two flags, one for map content and one for tasks; the document is
 * clean when the inner stack is clean and both flags are set. push() drops a flag according to the
 * command's clean kind before handing the command on, while setClean() and a clean report from the
 * inner stack raise both. The inner stack's signals are relayed, cleanChanged by way of
 * handleCleanChanged(). getIt() returns the active edit window's stack or a fallback made on first
 * need.
 */
#include "KwEUndoStack.h"

#include <QCoreApplication>
#include <QRecursiveMutex>
#include <QtDebug>

#include "KwECommand.h"
#include "KwEEditWindow.h"
#include "KwEMainWindow.h"
#include "QtUndoStack.h"
#include "RyLog.h"
#include "RyQGlobal.h"

KwEUndoStack *KwEUndoStack::ourFallback = nullptr;

namespace {
QRecursiveMutex &fallbackMutex()
{
  static QRecursiveMutex mutex;
  return mutex;
}
} // namespace

KwEUndoStack::KwEUndoStack(QObject *parent, const QString &name) : QObject(parent)
{
  setObjectName(name);
  myStack = new QtUndoStack(this, name);
  connect(myStack, &QtUndoStack::cleanChanged, this, &KwEUndoStack::handleCleanChanged);
  connect(myStack, &QtUndoStack::commandExecuted, this, &KwEUndoStack::commandExecuted);
  connect(myStack, &QtUndoStack::undoDescriptionChanged, this, &KwEUndoStack::undoDescriptionChanged);
  connect(myStack, &QtUndoStack::redoDescriptionChanged, this, &KwEUndoStack::redoDescriptionChanged);
  connect(myStack, &QtUndoStack::canUndoChanged, this, &KwEUndoStack::canUndoChanged);
  connect(myStack, &QtUndoStack::canRedoChanged, this, &KwEUndoStack::canRedoChanged);
  connect(myStack, &QtUndoStack::refused, this, &KwEUndoStack::editRefused);
}

KwEUndoStack::~KwEUndoStack()
{
  // Commands may touch the stack's owner while they go; drop them first.
  disconnect(myStack, nullptr, this, nullptr);
}

KwEUndoStack *KwEUndoStack::getIt()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow != nullptr) {
    KwEEditWindow *window = mainWindow->activeEditWindow();
    if (window != nullptr)
      return window->undoStack();
  }
  if (ourFallback != nullptr)
    return ourFallback;
  QMutexLocker<QRecursiveMutex> locker(&fallbackMutex());
  if (ourFallback == nullptr) {
    ourFallback = new KwEUndoStack(nullptr, QStringLiteral("fallbackUndoStack"));
    qAddPostRoutine(&KwEUndoStack::destroyFallback);
  }
  return ourFallback;
}

void KwEUndoStack::destroyFallback()
{
  delete ourFallback;
  ourFallback = nullptr;
}

void KwEUndoStack::push(KwECommand *command)
{
  if (!RYQ_ASSERT(command != NULL))
    return;
  // The kit's manager and list box undo on the kit's stack directly.
  if (myIsUndoing || myIsRedoing || myStack->isUndoingOrRedoing()) {
    const QByteArray description = command->description().toLocal8Bit();
    qWarning("KwEUndoStack::push() cannot push command (%s) while %s in progress",
             RyLog::escaped(description.constData()).c_str(), myIsRedoing ? "redo" : "undo");
    // push() owns the command from the call on, so a refused one is deleted here and the caller
    // must not use it afterwards.
    delete command;
    return;
  }
  // The kit refuses it and says so; the clean flags stay as they are.
  if (myStack->isLocked()) {
    myStack->push(command);
    return;
  }
  // The flags are saved when the outermost group opens; a nested begin leaves them alone, so
  // abandonMacro() can return to the state before the whole group.
  if (command->isMacroBegin() && myStack->macroDepth() == 0) {
    myIsGroupMapContentClean = myIsMapContentClean;
    myIsGroupTaskContentClean = myIsTaskContentClean;
  }
  // Kind 1 marks map content and kind 2 tasks as changed; other kinds leave the flags. This comes
  // before the inner push so that listeners called during it already see the new state.
  const int cleanKind = command->getCleanKind();
  if (cleanKind == 1)
    myIsMapContentClean = false;
  else if (cleanKind == 2)
    myIsTaskContentClean = false;
  myStack->push(command);
}

bool KwEUndoStack::canUndo() const { return myStack->canUndo(); }
bool KwEUndoStack::canRedo() const { return myStack->canRedo(); }
QString KwEUndoStack::undoDescription() const { return myStack->undoDescription(); }
QString KwEUndoStack::redoDescription() const { return myStack->redoDescription(); }

bool KwEUndoStack::isClean() const
{
  return myStack->isClean() && myIsMapContentClean && myIsTaskContentClean;
}

bool KwEUndoStack::isMapContentClean() const { return myIsMapContentClean; }
bool KwEUndoStack::isTaskContentClean() const { return myIsTaskContentClean; }
bool KwEUndoStack::isLocked() const { return myStack->isLocked(); }
QStringList KwEUndoStack::undoDescriptions() const { return myStack->undoList(); }
QStringList KwEUndoStack::redoDescriptions() const { return myStack->redoList(); }
QAction *KwEUndoStack::makeUndoAction(QObject *parent) const { return myStack->createUndoAction(parent); }
QAction *KwEUndoStack::makeRedoAction(QObject *parent) const { return myStack->createRedoAction(parent); }

void KwEUndoStack::undo(int count)
{
  // The flag spans the whole call, so a push() made from within a command's undo() is refused.
  myIsUndoing = true;
  myStack->undo(count);
  myIsUndoing = false;
}

void KwEUndoStack::redo(int count)
{
  myIsRedoing = true;
  myStack->redo(count);
  myIsRedoing = false;
}

void KwEUndoStack::clear()
{
  // Emptying the history does not save the document: while this flag is set, a clean report from
  // the inner stack leaves the content flags as they are.
  myIsClearing = true;
  myStack->clear();
  myIsClearing = false;
}

void KwEUndoStack::discardRedo() { myStack->discardRedo(); }

void KwEUndoStack::abandonMacro()
{
  const bool wasClean = isClean();
  // The depth is read first because abandoning the group changes it. At depth 2 the flags stay as
  // they are, since the outer group is still open.
  const bool isOutermost = myStack->macroDepth() == 1;
  myIsCleanRelayed = false;
  myStack->abandonMacro();
  if (isOutermost) {
    myIsMapContentClean = myIsGroupMapContentClean;
    myIsTaskContentClean = myIsGroupTaskContentClean;
  }
  // The kit may have reported a change already; say where it ended.
  if (isClean() != wasClean || myIsCleanRelayed)
    emit cleanChanged(isClean());
}

void KwEUndoStack::setMacroDescription(const QString &description)
{
  myStack->setMacroDescription(description);
}

void KwEUndoStack::setClean()
{
  const bool wasClean = isClean();
  myIsCleanRelayed = false;
  // If the inner stack reports the change, handleCleanChanged() passes it on and sets
  // myIsCleanRelayed. If just a content flag was down, the inner stack may have nothing to report,
  // and the signal is sent below.
  myStack->setClean();
  myIsMapContentClean = true;
  myIsTaskContentClean = true;
  // The kit may have reported the change already; say it once.
  if (!wasClean && !myIsCleanRelayed)
    emit cleanChanged(true);
}

void KwEUndoStack::changeClean(bool isMapContentClean, bool isTaskContentClean)
{
  const bool wasClean = isClean();
  myIsMapContentClean = isMapContentClean;
  myIsTaskContentClean = isTaskContentClean;
  if (isClean() != wasClean)
    emit cleanChanged(isClean());
}

void KwEUndoStack::handleCleanChanged(bool clean)
{
  // Undoing back to the saved position also takes back the content changes, so both flags go up
  // again.
  if (clean && !myIsClearing) {
    myIsMapContentClean = true;
    myIsTaskContentClean = true;
  }
  myIsCleanRelayed = true;
  emit cleanChanged(clean);
}

void KwEUndoStack::setSaved()
{
  // The order matters: clear() leaves the content flags alone, and setClean() then raises them.
  clear();
  setClean();
}

void KwEUndoStack::lock() { myStack->lock(); }

void KwEUndoStack::unlock() { myStack->unlock(); }
