#ifndef KWEUNDOSTACK_H
#define KWEUNDOSTACK_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class KwECommand;
class QtUndoStack;

/// The undo history of one edit window (or the program-wide fallback).
/// Runs each pushed command at once, refuses pushes while an undo or redo
/// runs, and reports whether the document is at its saved state: the
/// history is at its clean position and no map-content or task change was
/// pushed since the last setClean.
///
/// While a save is under way the stack is locked: it takes no command,
/// undo or redo (each refusal emits editRefused), and offers none.
class KwEUndoStack : public QObject
{
  Q_OBJECT
public:
  /// Holds a stack locked while it lives; the stack may go first.
  class Locker
  {
  public:
    explicit Locker(KwEUndoStack *stack) : myStack(stack)
    {
      if (myStack)
        myStack->lock();
    }
    ~Locker()
    {
      if (myStack)
        myStack->unlock();
    }
    Locker(const Locker &) = delete;
    Locker &operator=(const Locker &) = delete;

  private:
    QPointer<KwEUndoStack> myStack;
  };

  explicit KwEUndoStack(QObject *parent = nullptr, const QString &name = QString());
  ~KwEUndoStack() override;

  /// The stack commands go to: the active edit window's, else the fallback.
  static KwEUndoStack *getIt();

  /// Takes the command over; executes and records it, or refuses it.
  virtual void push(KwECommand *command);
  virtual bool canUndo() const;
  virtual bool canRedo() const;
  virtual QString undoDescription() const;
  virtual QString redoDescription() const;
  virtual bool isClean() const;
  virtual bool isMapContentClean() const;
  virtual bool isTaskContentClean() const;
  bool isLocked() const;

  QtUndoStack *getStack() const { return myStack; }
  QStringList undoDescriptions() const;
  QStringList redoDescriptions() const;
  QAction *makeUndoAction(QObject *parent) const;
  QAction *makeRedoAction(QObject *parent) const;

public slots:
  void undo() { undo(1); }
  virtual void undo(int count);
  void redo() { redo(1); }
  virtual void redo(int count);
  virtual void clear();
  virtual void setClean();
  /// Forgets the undone steps, so that redo cannot bring them back.
  virtual void discardRedo();
  /// Backs out of the innermost open group (an action the user cancelled
  /// after its group was begun): what was pushed into it is undone, and
  /// the history, the saved state and what changed since the save are as
  /// before the group began.
  virtual void abandonMacro();
  /// Renames the innermost open group: the step names an object once the
  /// user has named it.
  virtual void setMacroDescription(const QString &description);
  virtual void changeClean(bool isMapContentClean, bool isTaskContentClean);
  virtual void handleCleanChanged(bool clean);
  /// Clears the history and marks the document clean: it is now as its
  /// file was saved, and there is no undo past a save.
  void setSaved();
  /// Locks nest: the stack takes steps again after as many unlocks.
  void lock();
  void unlock();

signals:
  void cleanChanged(bool clean);
  void commandExecuted();
  void undoDescriptionChanged(const QString &description);
  void redoDescriptionChanged(const QString &description);
  void canUndoChanged(bool canUndo);
  void canRedoChanged(bool canRedo);
  /// An edit, undo or redo was refused because the stack is locked.
  void editRefused();

private:
  static void destroyFallback();
  static KwEUndoStack *ourFallback;

  QtUndoStack *myStack;
  bool myIsMapContentClean = true;
  bool myIsTaskContentClean = true;
  bool myIsClearing = false;
  bool myIsUndoing = false;
  bool myIsRedoing = false;
  bool myIsCleanRelayed = false;
  /// What had changed since the save when the outermost open group began.
  bool myIsGroupMapContentClean = true;
  bool myIsGroupTaskContentClean = true;
};

#endif
