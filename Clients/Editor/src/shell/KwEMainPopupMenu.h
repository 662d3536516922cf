#ifndef KWEMAINPOPUPMENU_H
#define KWEMAINPOPUPMENU_H

#include "RyQHasModifiableRobotId.h"
#include "RyQPopupMenu.h"

class KwEMainWindow;

/// A menu of the main window's menu bar that follows the environment's
/// current robot.
class KwEMainPopupMenu : public RyQPopupMenu, public RyQHasModifiableRobotId
{
  Q_OBJECT
public:
  KwEMainPopupMenu(KwEMainWindow *parent, const char *name);
  ~KwEMainPopupMenu() override;

  int robotId() override;

public slots:
  void setRobotId(int robotId) override;

protected:
  KwEMainWindow *mainWindow() const { return myMainWindow; }

  int myRobotId;
  KwEMainWindow *myMainWindow;
};

#endif
