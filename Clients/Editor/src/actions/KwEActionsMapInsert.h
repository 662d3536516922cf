#ifndef KWEACTIONSMAPINSERT_H
#define KWEACTIONSMAPINSERT_H

#include <QDialog>
#include <QPointer>

#include "KwEEditMapWindow.h"
#include "KwEMapInserter.h"
#include "RyQAction.h"
#include "RyQActionSet.h"

class KwEMapInsertData;
class QTextEdit;
class QWidget;
class RyQAction;

/// The actions of inserting a map file into the map of the active edit
/// window: start the insert, merge or cancel it, lock the placed map, draw
/// and clear the insert region, turn the map by quarters, and a help
/// dialog.  The work is the window's map inserter's; the set keeps the
/// actions enabled by its state, shows the map insert tool bar while an
/// insert is under way, and relays the rotation between that tool bar's
/// degrees box and the inserter.
class KwEActionsMapInsert : public RyQActionSet
{
  Q_OBJECT
public:
  explicit KwEActionsMapInsert(QObject *parent);
  ~KwEActionsMapInsert() override;

  RyQAction *getInsertMapAction();
  RyQAction *getCommitAction();
  RyQAction *getCancelAction();
  RyQAction *getHelpAction();
  RyQAction *getLockAction();
  RyQAction *getCreateRegionAction();
  RyQAction *getClearRegionAction();
  RyQAction *getRotateRightAction();
  RyQAction *getRotateLeftAction();

  /// The followed inserter's lock; false without one.
  bool isInsertLocked();
  /// The followed inserter's placement; none without one.
  KwEMapInsertData *mapInsertData();
  KwEMapInserter *mapInserter() const { return myMapInserterPtr; }
  bool isInProgress() const { return myIsInProgress; }
  QDialog *helpDialog() const { return myHelpDialog; }

public slots:
  virtual void handleInsertMap();
  virtual void handleCommit();
  virtual void handleCancel();
  virtual void handleHelp();
  virtual void handleLock(bool isOn);
  virtual void handleCreateRegion(bool isOn);
  virtual void handleClearRegion();
  virtual void handleRotateRight();
  virtual void handleRotateLeft();
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleCanDrawChanged(bool canDraw);
  virtual void updateActionsEnabled();
  /// The degrees box asks for an absolute rotation.
  virtual void rotateMapInsertTo(double degrees, bool isMacro);
  virtual void showInsertToolBar();
  virtual void hideInsertToolBar();

signals:
  void inProgressChanged(bool isInProgress);
  void mapInsertRotationChanged(double degrees);
  void insertLockedChanged(bool isLocked);

protected:
  virtual void setMapInserter(KwEMapInserter *inserter);
  virtual void rotateInsertBy(double degrees, bool isMacro);
  virtual QDialog *createHelpDialog();
  virtual void fillHelpText(QTextEdit *textView);

private:
  QPointer<RyQAction> myInsertMapAction;
  QPointer<RyQAction> myCommitAction;
  QPointer<RyQAction> myCancelAction;
  QPointer<RyQAction> myHelpAction;
  QPointer<RyQAction> myLockAction;
  QPointer<RyQAction> myCreateRegionAction;
  QPointer<RyQAction> myClearRegionAction;
  QPointer<RyQAction> myRotateRightAction;
  QPointer<RyQAction> myRotateLeftAction;
  QPointer<KwEEditMapWindow> myEditWindowPtr;
  QPointer<KwEMapInserter> myMapInserterPtr;
  bool myIsInProgress = false;
  double myRotation = 0;
  QPointer<QDialog> myHelpDialog;
  bool myIsUpdating = false;
};

#endif
