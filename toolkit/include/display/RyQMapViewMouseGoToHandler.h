#ifndef RYQMAPVIEWMOUSEGOTOHANDLER_H
#define RYQMAPVIEWMOUSEGOTOHANDLER_H

#include "RyQMapViewMouseMarkHandler.h"

/// Places a go-to mark ("goToMark", an X on layer 25) with a drag and
/// sends the robot there (with the dragged heading, when there is one).
/// The mark stays until the robot is given another command or another
/// robot is chosen.  The handler keeps one mark, on the view's current
/// map.
class RyQMapViewMouseGoToHandler : public RyQMapViewMouseMarkHandler
{
  Q_OBJECT

public:
  /// Follows the environment's current robot when isFollowing is set.
  RyQMapViewMouseGoToHandler(int robotId, RyQMapView *view, int triggerButton, int triggerState,
                             bool isFollowing);

  bool handleMarkFinished(RyQMapCoordItem *item) override;

  bool isCommandSent() const { return myIsCommandSent; }

public slots:
  void setRobotId(int robotId) override;
  virtual void handleRobotCommandSent(int commandId);

protected:
  RyQMapPose *makeMark() override;

  bool myIsCommandSent;
};

#endif // RYQMAPVIEWMOUSEGOTOHANDLER_H
