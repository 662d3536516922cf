#ifndef KWEACTIONSROUTE_H
#define KWEACTIONSROUTE_H

#include <QPointer>

#include "RyQActionSet.h"

class KwEEditMapWindow;
class KwEEditWindow;
class RyQAction;
class RyQRobotToolkit;

/// The actions that show and hide the side panes of the active map
/// window: the Route Builder (pane 1), the Mini-Scoutview robot pane
/// (pane 2) and the Schedule Builder (pane 3).  Each is a toggle kept in
/// step with the active window and recorded in the window's preferences.
/// Showing a builder on a map without the robot's tasks reminds the user
/// to download them first.
class KwEActionsRoute : public RyQActionSet
{
  Q_OBJECT

public:
  explicit KwEActionsRoute(QObject *parent = nullptr);
  ~KwEActionsRoute() override;

  RyQAction *getShowTaskEditorAction();
  RyQAction *getShowMiniScoutviewAction();
  RyQAction *getShowScheduleEditorAction();

public slots:
  virtual void handleShowTaskEditor(bool isShown);
  virtual void handleShowMiniScoutview(bool isShown);
  virtual void handleShowScheduleEditor(bool isShown);
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleConnectionChanged(int robotId, bool isConnected);
  virtual void handleCanDrawChanged(bool canDraw);

public:
  /// The actions follow that window from now on (as when it is
  /// activated); a window that is not a map window leaves them with none.
  virtual void setEditWindow(KwEEditWindow *window);
  virtual void updateActions();
  virtual void updateAction(int paneId, RyQAction *action, bool isEnabledForLocal);
  virtual int selectSubRobot(RyQRobotToolkit *serverToolkit);

private:
  /// Shows or hides a builder pane; asks for the robot's tasks when the
  /// map has none.  Whether the pane was shown.
  void showBuilder(int paneId, bool isShown, RyQAction *action, const QString &reminder);
  /// Sets the check mark without running the slot.
  void setChecked(RyQAction *action, bool isChecked);

  QPointer<KwEEditMapWindow> myEditWindowPtr;
  RyQAction *myTaskEditorAction = nullptr;
  RyQAction *myMiniScoutviewAction = nullptr;
  RyQAction *myScheduleEditorAction = nullptr;
  QString myLastSubRobotName;
  bool myIsUpdating = false;
};

#endif // KWEACTIONSROUTE_H
