#ifndef KWEACTIONSFILE_H
#define KWEACTIONSFILE_H

#include <QIcon>
#include <QPointer>
#include <QString>

#include "RyQActionSet.h"

class QWidget;
class KwEEditWindow;
class RyQAction;

/// The File menu and tool bar: new map, open, close, save, save as, exit.
///
/// Saves are checked: a save that fails leaves the window modified and
/// uploads nothing, and the save operations return false for it, so that
/// a window closed after "Save" is only closed once its contents are
/// safe.  A window whose file is the local copy of a robot's file is
/// saved and then uploaded to the robot through the robot-server set.
class KwEActionsFile : public RyQActionSet
{
  Q_OBJECT
public:
  /// With a main window as parent the set follows its active edit window.
  explicit KwEActionsFile(QObject *parent);
  ~KwEActionsFile() override;

  virtual RyQAction *getNewAction();
  virtual RyQAction *getOpenAction();
  virtual RyQAction *getCloseAction();
  virtual RyQAction *getSaveAction();
  virtual RyQAction *getSaveAsAction();
  virtual RyQAction *getExitAction();

  /// Saves the window where it belongs (Save As when it has no name yet);
  /// true when its contents were saved (and uploaded, for a robot's file).
  virtual bool saveEditWindow(KwEEditWindow *editWindow);
  /// Asks for a name and saves the window under it; false when cancelled,
  /// refused or failed.
  virtual bool saveEditWindowAs(KwEEditWindow *editWindow);
  /// Asks before an existing file is replaced; true when the file does not
  /// exist or the user agrees.
  virtual bool confirmReplace(const QString &path);

  QIcon saveIconSet() const { return mySaveIconSet; }
  QIcon saveRemoteIconSet() const { return mySaveRemoteIconSet; }

public slots:
  virtual void handleNew();
  virtual void handleOpen();
  virtual void handleClose();
  virtual void handleSave();
  virtual void handleSaveAs();
  virtual void handleExit();
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleCanSaveChanged(bool canSave);

public:
  /// The main window's active edit window; none without a main window.
  virtual KwEEditWindow *activeEditWindow();

protected:
  QPointer<RyQAction> myNewAction;
  QPointer<RyQAction> myOpenAction;
  QPointer<RyQAction> myCloseAction;
  QPointer<RyQAction> mySaveAction;
  QPointer<RyQAction> mySaveAsAction;
  QPointer<RyQAction> myExitAction;
  QIcon mySaveIconSet;
  QIcon mySaveRemoteIconSet;
  QPointer<KwEEditWindow> myEditWindow;
};

#endif
