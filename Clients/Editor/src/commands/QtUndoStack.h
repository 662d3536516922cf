#ifndef QTUNDOSTACK_H
#define QTUNDOSTACK_H

#include <QList>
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
/// between a MacroBegin and a MacroEnd marker form one step.  A group is
/// recorded only once a command is pushed into it: a group that ends empty
/// (a dialog cancelled, nothing confirmed) leaves the history exactly as it
/// was, redo steps and saved position included.  State signals are emitted
/// once per operation, after it, in the order canUndo, canRedo, undo
/// description, redo description, clean.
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
  int macroDepth() const { return static_cast<int>(myGroups.size()); }
  /// Ends the innermost open group and takes back what was pushed into it,
  /// so that it is neither a step to undo nor one to redo (an action the
  /// user cancelled after its group was begun).  A group inside another
  /// open group cannot be taken back on its own: it is ended as it is.
  void abandonMacro();
  /// Renames the innermost open group (a step that names an object once
  /// the user has named it).
  void setMacroDescription(const QString &description);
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
  /// A group begun with MacroBegin; it is opened on the Qt stack when the
  /// first command is pushed into it.
  struct Group {
    QString description;
    bool isOpen;
  };
  State state() const;
  void emitChanges(const State &before);
  /// Opens the groups that are not open yet, outermost first.
  void openGroups();
  /// Drops the steps that redo would bring back.
  void dropRedo();

  QUndoStack *myStack;
  QList<Group> myGroups;
  bool myIsRunning = false;
  int myLockCount = 0;
};

#endif
