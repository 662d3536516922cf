#ifndef QTUNDOMANAGER_H
#define QTUNDOMANAGER_H

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
class QtUndoStack;

/// The process-wide switchboard of the undo kit: every document registers
/// its undo stack for the widget that shows it (associateView), and the
/// manager works on the stack of the view that holds the keyboard focus -
/// the focus widget or its nearest ancestor with a stack.  Focus moving to
/// a widget without a stack (a tool bar, a dialog) keeps the stack in use.
///
/// The undo and redo descriptions are complete menu texts: "Undo" or
/// "Redo", followed by a blank and the command's description when there is
/// a command.  The signals repeat those of the stack in use, and are also
/// emitted when another stack comes into use.
class QtUndoManager : public QObject
{
  Q_OBJECT
public:
  /// The manager, made on first call.  GUI thread.
  static QtUndoManager *manager();

  /// Registers the stack for the view (replacing one registered before);
  /// the registration ends with disassociateView or when either goes.
  void associateView(QObject *view, QtUndoStack *stack);
  void disassociateView(QObject *view);
  /// The stack registered for the view, or none.
  QtUndoStack *stackOf(QObject *view) const;
  /// The stack in use, or none.
  QtUndoStack *currentStack() const;

  bool canUndo() const;
  bool canRedo() const;
  QString undoDescription() const;
  QString redoDescription() const;
  /// The descriptions of the stack in use, oldest first.
  QStringList undoList() const;
  QStringList redoList() const;

public slots:
  void undo(int count = 1);
  void redo(int count = 1);
  /// Puts the stack of the widget (or of its nearest ancestor with one)
  /// in use; called for every focus change of the application.
  void handleFocusChanged(QWidget *old, QWidget *now);

signals:
  void canUndoChanged(bool canUndo);
  void canRedoChanged(bool canRedo);
  void undoDescriptionChanged(const QString &description);
  void redoDescriptionChanged(const QString &description);
  /// The stack in use changed, or its history did.
  void undoListChanged();

private:
  explicit QtUndoManager(QObject *parent = nullptr);
  ~QtUndoManager() override;
  struct State {
    bool canUndo;
    bool canRedo;
    QString undoText;
    QString redoText;
  };
  State state() const;
  void emitChanges(State before);
  void setCurrentStack(QtUndoStack *stack);
  void handleStackChanged();
  void handleViewDestroyed(QObject *view);
  static void deleteManager();

  QHash<QObject *, QPointer<QtUndoStack>> myStacks;
  QPointer<QtUndoStack> myCurrentStack;
  State myLastState;
  static QtUndoManager *ourManager;
};

#endif
