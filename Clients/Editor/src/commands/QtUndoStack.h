#ifndef QTUNDOSTACK_H
#define QTUNDOSTACK_H

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QUndoStack;
class QtCommand;

/// An unlimited undo history of QtCommand objects, kept in a QUndoStack.
///
/// push runs the command's redo before recording it; a plain command whose
/// merge flag is set is offered to the current command when that one is of
/// exactly the same class and not at the clean position; the commands
/// between a MacroBegin and a MacroEnd marker form one step.  State
/// signals are emitted once per operation, after it, in the order
/// canUndo, canRedo, undo description, redo description, clean.
///
/// A locked stack takes no step: push refuses every command but the end
/// of a group already open, undo and redo do nothing, canUndo and canRedo
/// answer false, and each refusal emits refused.  Locks nest.
class QtUndoStack : public QObject
{
  Q_OBJECT
public:
  explicit QtUndoStack(QObject *parent = nullptr, const QString &name = QString());
  ~QtUndoStack() override;

  /// Takes the command over.
  void push(QtCommand *command);

  bool canUndo() const;
  bool canRedo() const;
  QString undoDescription() const;
  QString redoDescription() const;
  QStringList undoList() const;
  QStringList redoList() const;
  bool isClean() const;
  /// Number of groups still open.
  int macroDepth() const { return myMacroDepth; }
  /// Whether an undo or a redo is running; whoever pushes commands refuses
  /// them meanwhile.
  bool isUndoingOrRedoing() const { return myIsRunning; }
  bool isLocked() const { return myLockCount > 0; }

  QAction *createUndoAction(QObject *parent) const;
  QAction *createRedoAction(QObject *parent) const;

  /// The Qt stack underneath, for grouping stacks per window.
  QUndoStack *qUndoStack() const { return myStack; }

public slots:
  void undo(int count = 1);
  void redo(int count = 1);
  void clear();
  void setClean();
  /// Drops the steps that redo would bring back (an undone step that must
  /// not come back, such as a refused insertion).
  void discardRedo();
  void lock();
  void unlock();

signals:
  /// A command, an undo or a redo was refused because the stack is locked.
  void refused();
  void cleanChanged(bool clean);
  void commandExecuted();
  void undoDescriptionChanged(const QString &description);
  void redoDescriptionChanged(const QString &description);
  void canUndoChanged(bool canUndo);
  void canRedoChanged(bool canRedo);

private:
  struct State {
    bool canUndo;
    bool canRedo;
    QString undoText;
    QString redoText;
    bool clean;
  };
  State state() const;
  void emitChanges(const State &before);

  QUndoStack *myStack;
  int myMacroDepth = 0;
  bool myIsRunning = false;
  int myLockCount = 0;
};

#endif
