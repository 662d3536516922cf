#ifndef KWEACTIONSEDIT_H
#define KWEACTIONSEDIT_H

#include <QPointer>

#include "RyQActionSet.h"

class QWidget;
class RyQAction;

/// The Edit actions: Undo and Redo work on the undo stack in use through
/// the undo kit's manager and read like the command they will undo; Cut
/// cuts the active edit window's selection while the main window says
/// cutting is possible.
class KwEActionsEdit : public RyQActionSet
{
  Q_OBJECT
public:
  explicit KwEActionsEdit(QObject *parent);
  ~KwEActionsEdit() override;

  virtual RyQAction *getUndoAction();
  virtual RyQAction *getRedoAction();
  virtual RyQAction *getCutAction();

public slots:
  virtual void handleUndo();
  virtual void handleRedo();
  virtual void handleCut();
  virtual void handleEditWindowActivated(QWidget *window);

protected:
  /// Undo or redo one command under the wait cursor, then shows the active
  /// window's new state.
  void step(bool isUndo);

  QPointer<RyQAction> myUndoAction;
  QPointer<RyQAction> myRedoAction;
  QPointer<RyQAction> myCutAction;
};

#endif
