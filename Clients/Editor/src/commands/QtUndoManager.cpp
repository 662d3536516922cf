/*
 * Presents one current undo stack to the program's actions and lists, and follows the keyboard
 * focus through a map from views to stacks. Focus changes and associateView() select a stack
 * through setCurrentStack(), which moves the signal connections over; after that the stack's
 * changes arrive in handleStackChanged(). emitChanges() compares the state with myLastState, the
 * one last announced, and emits what differs. Without a current stack nothing can be undone or
 * redone and the lists are empty.
 */
#include "QtUndoManager.h"

#include <QApplication>
#include <QWidget>

#include "QtUndoStack.h"

QtUndoManager *QtUndoManager::ourManager = nullptr;

QtUndoManager *QtUndoManager::manager()
{
  if (ourManager == nullptr) {
    ourManager = new QtUndoManager();
    qAddPostRoutine(&QtUndoManager::deleteManager);
  }
  return ourManager;
}

void QtUndoManager::deleteManager()
{
  delete ourManager;
  ourManager = nullptr;
}

QtUndoManager::QtUndoManager(QObject *parent) : QObject(parent)
{
  // Without a stack yet this is false, false and the plain texts, so the first stack chosen
  // announces just its differences from that.
  myLastState = state();
  if (qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr)
    connect(qApp, &QApplication::focusChanged, this, &QtUndoManager::handleFocusChanged);
}

QtUndoManager::~QtUndoManager() = default;

void QtUndoManager::associateView(QObject *view, QtUndoStack *stack)
{
  if (view == nullptr || stack == nullptr)
    return;
  // A view given another stack is already connected; connecting again would call the slot twice.
  if (!myStacks.contains(view))
    connect(view, &QObject::destroyed, this, &QtUndoManager::handleViewDestroyed);
  QtUndoStack *previous = myStacks.value(view);
  myStacks.insert(view, stack);
  // The view in use gets its new stack at once; so does a view that holds
  // the focus, or the first view of all.
  QWidget *focus = QApplication::focusWidget();
  // The focus often sits in a child of the view, so its chain of parents is searched.
  bool isFocused = false;
  for (QObject *object = focus; object != nullptr; object = object->parent())
    if (object == view) {
      isFocused = true;
      break;
    }
  if ((previous != nullptr && previous == myCurrentStack) || isFocused || !myCurrentStack)
    setCurrentStack(stack);
}

void QtUndoManager::disassociateView(QObject *view)
{
  auto iter = myStacks.find(view);
  if (iter == myStacks.end())
    return;
  QtUndoStack *stack = iter.value();
  myStacks.erase(iter);
  disconnect(view, &QObject::destroyed, this, &QtUndoManager::handleViewDestroyed);
  if (stack != nullptr && stack == myCurrentStack) {
    // Several views can share a stack. If two do, removing the first keeps it current and removing
    // the second clears it.
    bool isStillUsed = false;
    for (const QPointer<QtUndoStack> &other : myStacks)
      isStillUsed = isStillUsed || other == stack;
    if (!isStillUsed)
      setCurrentStack(nullptr);
  }
}

void QtUndoManager::handleViewDestroyed(QObject *view)
{
  auto iter = myStacks.find(view);
  if (iter == myStacks.end())
    return;
  const bool isCurrent = iter.value() != nullptr && iter.value() == myCurrentStack;
  myStacks.erase(iter);
  if (isCurrent)
    setCurrentStack(nullptr);
}

QtUndoStack *QtUndoManager::stackOf(QObject *view) const
{
  return myStacks.value(view);
}

QtUndoStack *QtUndoManager::currentStack() const
{
  return myCurrentStack;
}

bool QtUndoManager::canUndo() const
{
  return myCurrentStack && myCurrentStack->canUndo();
}

bool QtUndoManager::canRedo() const
{
  return myCurrentStack && myCurrentStack->canRedo();
}

QString QtUndoManager::undoDescription() const
{
  // A step named Move gives "Undo Move"; with nothing to undo the text is plain "Undo".
  const QString description = canUndo() ? myCurrentStack->undoDescription() : QString();
  return description.isEmpty() ? tr("Undo") : tr("Undo") + QLatin1Char(' ') + description;
}

QString QtUndoManager::redoDescription() const
{
  const QString description = canRedo() ? myCurrentStack->redoDescription() : QString();
  return description.isEmpty() ? tr("Redo") : tr("Redo") + QLatin1Char(' ') + description;
}

QStringList QtUndoManager::undoList() const
{
  return myCurrentStack ? myCurrentStack->undoList() : QStringList();
}

QStringList QtUndoManager::redoList() const
{
  return myCurrentStack ? myCurrentStack->redoList() : QStringList();
}

void QtUndoManager::undo(int count)
{
  if (myCurrentStack)
    myCurrentStack->undo(count);
}

void QtUndoManager::redo(int count)
{
  if (myCurrentStack)
    myCurrentStack->redo(count);
}

void QtUndoManager::handleFocusChanged(QWidget *, QWidget *now)
{
  // The nearest registered ancestor wins. If there is none, or the focus is lost, the current
  // stack stays, so a click into an unregistered list or tool bar does not take the history away.
  for (QObject *object = now; object != nullptr; object = object->parent()) {
    QtUndoStack *stack = myStacks.value(object);
    if (stack != nullptr) {
      setCurrentStack(stack);
      return;
    }
  }
}

QtUndoManager::State QtUndoManager::state() const
{
  return State{canUndo(), canRedo(), undoDescription(), redoDescription()};
}

void QtUndoManager::emitChanges(State before)
{
  const State after = state();
  // The new state is stored before any signal goes out, so a listener that causes another change
  // is compared with the right one. The old state is passed by value because callers hand in
  // myLastState itself.
  myLastState = after;
  if (after.canUndo != before.canUndo)
    emit canUndoChanged(after.canUndo);
  if (after.canRedo != before.canRedo)
    emit canRedoChanged(after.canRedo);
  if (after.undoText != before.undoText)
    emit undoDescriptionChanged(after.undoText);
  if (after.redoText != before.redoText)
    emit redoDescriptionChanged(after.redoText);
}

void QtUndoManager::setCurrentStack(QtUndoStack *stack)
{
  if (stack == myCurrentStack)
    return;
  // Cutting the old stack's signals keeps its later changes from being announced as the current
  // one's.
  if (myCurrentStack)
    disconnect(myCurrentStack, nullptr, this, nullptr);
  myCurrentStack = stack;
  if (stack != nullptr) {
    // Every change of the stack's state ends in one of these.
    connect(stack, &QtUndoStack::canUndoChanged, this, &QtUndoManager::handleStackChanged);
    connect(stack, &QtUndoStack::canRedoChanged, this, &QtUndoManager::handleStackChanged);
    connect(stack, &QtUndoStack::undoDescriptionChanged, this, &QtUndoManager::handleStackChanged);
    connect(stack, &QtUndoStack::redoDescriptionChanged, this, &QtUndoManager::handleStackChanged);
    connect(stack, &QtUndoStack::commandExecuted, this, &QtUndoManager::handleStackChanged);
    // The end of the stack counts as a change too, so the lists are refreshed then.
    connect(stack, &QObject::destroyed, this, &QtUndoManager::handleStackChanged);
  }
  emitChanges(myLastState);
  emit undoListChanged();
}

void QtUndoManager::handleStackChanged()
{
  emitChanges(myLastState);
  // The list signal goes out without a comparison, as the entries can change while both texts stay
  // the same, for example when two steps share a description.
  emit undoListChanged();
}
