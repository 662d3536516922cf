#ifndef KWETOOLBARMAP_H
#define KWETOOLBARMAP_H

#include <QList>

#include "RyQToolBarMap.h"

class KwEActionsMap;
class QAction;

/// The main window's "Map Tools": fit, robot centring, zoom, pan, rotation
/// and grid.  The robot button is shown only while a robot is in use (the
/// active map window shows its robot pane).
class KwEToolBarMap : public RyQToolBarMap
{
  Q_OBJECT

public:
  KwEToolBarMap(KwEActionsMap *mapActions, const QString &settingsGroup,
                QMainWindow *mainWindow, const char *name = nullptr);
  ~KwEToolBarMap() override;

  virtual bool robotActionsVisible();

public slots:
  virtual void setRobotActionsVisible(bool isVisible);
  void handleWindowActivated(QWidget *window) override;

private:
  /// Adds the action as a robot button: not offered to the user, shown
  /// only while robot actions are.
  void addRobotAction(QAction *action);

  bool myIsRobotActionsVisible;
  QList<int> myRobotButtons;
};

#endif
