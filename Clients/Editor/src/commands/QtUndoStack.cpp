#include "QtUndoStack.h"

#include <QAction>
#include <QUndoCommand>
#include <QPointer>
#include <QUndoStack>
#include <QtDebug>

#include <typeinfo>

#include "QtCommand.h"
#include "RyLog.h"

namespace {

// Carries one QtCommand inside the Qt stack and owns it.  Merging is keyed
// by the command's class; a new command offers itself only when its merge
// flag is set, while a recorded one accepts offers whatever its own flag.
class QtCommandCarrier : public QUndoCommand
{
public:
  explicit QtCommandCarrier(QtCommand *command)
    : QUndoCommand(command->description()), myCommand(command)
  {
  }
  ~QtCommandCarrier() override { delete myCommand; }

  void redo() override
  {
    if (myCommand) {
      myCommand->redo();
      setText(myCommand->description());
    }
  }
  void undo() override
  {
    if (myCommand)
      myCommand->undo();
  }
  int id() const override
  {
    if (!myCommand || (!myIsRecorded && !myCommand->canMerge()))
      return -1;
    return static_cast<int>(typeid(*myCommand).hash_code() & 0x3fffffff);
  }
  bool mergeWith(const QUndoCommand *other) override
  {
    const auto *carrier = dynamic_cast<const QtCommandCarrier *>(other);
    if (carrier == nullptr || !myCommand || !carrier->myCommand)
      return false;
    if (typeid(*myCommand) != typeid(*carrier->myCommand))
      return false;
    if (!myCommand->mergeFollowing(carrier->myCommand))
      return false;
    setText(myCommand->description());
    return true;
  }
  void setRecorded() { myIsRecorded = true; }

private:
  QPointer<QtCommand> myCommand;
  bool myIsRecorded = false;
};

} // namespace

QtUndoStack::QtUndoStack(QObject *parent, const QString &name) : QObject(parent)
{
  setObjectName(name);
  myStack = new QUndoStack(this);
}

QtUndoStack::~QtUndoStack() = default;

QtUndoStack::State QtUndoStack::state() const
{
  return State{canUndo(), canRedo(), undoDescription(), redoDescription(), isClean()};
}

void QtUndoStack::emitChanges(const State &before)
{
  const State after = state();
  if (after.canUndo != before.canUndo)
    emit canUndoChanged(after.canUndo);
  if (after.canRedo != before.canRedo)
    emit canRedoChanged(after.canRedo);
  if (after.undoText != before.undoText)
    emit undoDescriptionChanged(after.undoText);
  if (after.redoText != before.redoText)
    emit redoDescriptionChanged(after.redoText);
  if (after.clean != before.clean)
    emit cleanChanged(after.clean);
}

void QtUndoStack::discardRedo()
{
  if (!canRedo() || !myGroups.isEmpty())
    return;
  const State before = state();
  dropRedo();
  emitChanges(before);
}

void QtUndoStack::dropRedo()
{
  // The stack drops everything above its index when a command is pushed;
  // an obsolete command is then deleted without being recorded.
  auto *nothing = new QUndoCommand();
  nothing->setObsolete(true);
  myStack->push(nothing);
}

void QtUndoStack::openGroups()
{
  for (Group &group : myGroups) {
    if (!group.isOpen) {
      myStack->beginMacro(group.description);
      group.isOpen = true;
    }
  }
}

void QtUndoStack::abandonMacro()
{
  if (myGroups.isEmpty()) {
    qWarning("QtUndoStack::abandonMacro(): no group is open");
    return;
  }
  const State before = state();
  const Group group = myGroups.takeLast();
  if (group.isOpen) {
    myStack->endMacro();
    if (myGroups.isEmpty()) {
      // Opening the group dropped the redo steps already, and the clean
      // position is where it was before the group: the undone group is
      // the only step above the index.
      myIsRunning = true;
      myStack->undo();
      myIsRunning = false;
      dropRedo();
    } else {
      qWarning("QtUndoStack::abandonMacro(): a group inside another open group stays");
    }
  }
  emitChanges(before);
}

void QtUndoStack::setMacroDescription(const QString &description)
{
  if (myGroups.isEmpty()) {
    qWarning("QtUndoStack::setMacroDescription(): no group is open");
    return;
  }
  Group &innermost = myGroups.last();
  innermost.description = description;
  if (!innermost.isOpen)
    return;
  // The Qt stack names a group only when it begins it; the open group is
  // its last command, and a group open inside it the last child of that.
  // The commands are the stack's own and not const; only its interface
  // hands them out as such.
  const QUndoCommand *open = myStack->command(myStack->count() - 1);
  for (int level = 1; open != nullptr && level < myGroups.size(); ++level)
    open = open->childCount() > 0 ? open->child(open->childCount() - 1) : nullptr;
  if (open != nullptr)
    const_cast<QUndoCommand *>(open)->setText(description);
}

void QtUndoStack::push(QtCommand *command)
{
  if (command == nullptr)
    return;
  // A group that was open before the lock may still be closed.
  if (isLocked() && !(command->isMacroEnd() && !myGroups.isEmpty())) {
    qWarning("QtUndoStack::push(): the stack is locked, command (%s) refused",
             RyLog::escaped(qUtf8Printable(command->description())).c_str());
    delete command;
    emit refused();
    return;
  }
  const State before = state();
  if (command->isMacroBegin()) {
    myGroups.append(Group{command->description(), false});
    delete command;
    emitChanges(before);
    return;
  }
  if (command->isMacroEnd()) {
    delete command;
    if (myGroups.isEmpty()) {
      qWarning("QtUndoStack::push(): end of a group that was never begun");
      return;
    }
    const Group group = myGroups.takeLast();
    if (group.isOpen)
      myStack->endMacro();
    if (myGroups.isEmpty() && group.isOpen)
      emit commandExecuted();
    emitChanges(before);
    return;
  }
  openGroups();
  auto *carrier = new QtCommandCarrier(command);
  // The carrier may be merged and deleted inside push; find out afterwards
  // whether it was recorded by looking at what the stack now holds.
  QPointer<QtCommand> guard(command);
  myStack->push(carrier);
  if (guard) {
    // Still alive, so recorded: from now on it accepts merge offers.
    const QUndoCommand *last = nullptr;
    if (myGroups.isEmpty() && myStack->index() > 0)
      last = myStack->command(myStack->index() - 1);
    if (last == carrier || !myGroups.isEmpty())
      carrier->setRecorded();
  }
  if (myGroups.isEmpty())
    emit commandExecuted();
  emitChanges(before);
}

bool QtUndoStack::canUndo() const
{
  return myGroups.isEmpty() && !isLocked() && myStack->canUndo();
}

bool QtUndoStack::canRedo() const
{
  return myGroups.isEmpty() && !isLocked() && myStack->canRedo();
}
QString QtUndoStack::undoDescription() const { return canUndo() ? myStack->undoText() : QString(); }
QString QtUndoStack::redoDescription() const { return canRedo() ? myStack->redoText() : QString(); }
// A group that holds no command yet changes nothing: the document is as
// clean as it was (the Qt stack is not clean while a group is open in it).
bool QtUndoStack::isClean() const { return myStack->isClean(); }

QStringList QtUndoStack::undoList() const
{
  QStringList list;
  for (int i = 0; i < myStack->index(); ++i)
    list.append(myStack->text(i));
  return list;
}

QStringList QtUndoStack::redoList() const
{
  QStringList list;
  for (int i = myStack->index(); i < myStack->count(); ++i)
    list.append(myStack->text(i));
  return list;
}

QAction *QtUndoStack::createUndoAction(QObject *parent) const
{
  return myStack->createUndoAction(parent);
}

QAction *QtUndoStack::createRedoAction(QObject *parent) const
{
  return myStack->createRedoAction(parent);
}

void QtUndoStack::undo(int count)
{
  if (count <= 0)
    return;
  if (isLocked()) {
    qWarning("QtUndoStack::undo(): the stack is locked");
    emit refused();
    return;
  }
  const State before = state();
  int steps = 0;
  for (; steps < count; ++steps) {
    if (!canUndo()) {
      qWarning("QtUndoStack::undo(): no command to undo");
      break;
    }
    myIsRunning = true;
    myStack->undo();
    myIsRunning = false;
  }
  if (steps > 0) {
    emitChanges(before);
    emit commandExecuted();
  }
}

void QtUndoStack::redo(int count)
{
  if (count <= 0)
    return;
  if (isLocked()) {
    qWarning("QtUndoStack::redo(): the stack is locked");
    emit refused();
    return;
  }
  const State before = state();
  int steps = 0;
  for (; steps < count; ++steps) {
    if (!canRedo()) {
      qWarning("QtUndoStack::redo(): no command to redo");
      break;
    }
    myIsRunning = true;
    myStack->redo();
    myIsRunning = false;
  }
  if (steps > 0) {
    emitChanges(before);
    emit commandExecuted();
  }
}

void QtUndoStack::clear()
{
  const State before = state();
  myStack->clear();
  myGroups.clear();
  emitChanges(before);
}

void QtUndoStack::setClean()
{
  const State before = state();
  myStack->setClean();
  emitChanges(before);
}

void QtUndoStack::lock()
{
  const State before = state();
  ++myLockCount;
  emitChanges(before);
}

void QtUndoStack::unlock()
{
  if (myLockCount <= 0) {
    qWarning("QtUndoStack::unlock(): the stack is not locked");
    return;
  }
  const State before = state();
  --myLockCount;
  emitChanges(before);
}
