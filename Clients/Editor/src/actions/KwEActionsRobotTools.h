#ifndef KWEACTIONSROBOTTOOLS_H
#define KWEACTIONSROBOTTOOLS_H

#include <QPointer>

#include "RyQActionsRobotTools.h"

class RyQAction;

/// The editor's robot tools: the toolkit's set plus the "Localize" toggle,
/// which puts the active map window into the mode in which a click marks
/// where the robot really is.  The mode sends the command; the toggle
/// only switches the mode and mirrors it.
class KwEActionsRobotTools : public RyQActionsRobotTools
{
  Q_OBJECT

public:
  /// Follows the environment's current robot.
  KwEActionsRobotTools(int robotId, QWidget *parentWidget, QObject *parent);
  ~KwEActionsRobotTools() override;

  virtual RyQAction *getLocalizeToPointAction();
  virtual bool isLocalizeToPointAvailable();

public slots:
  void setRobotId(int robotId) override;
  virtual void handleLocalizeToPoint(bool isOn);
  virtual void handleActiveModeChanged(int mode, bool isActive);

private:
  RyQAction *myLocalizeAction = nullptr;
  bool myIsUpdating = false;
  int myLocalizeMode;
};

#endif // KWEACTIONSROBOTTOOLS_H
