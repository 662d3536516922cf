#ifndef RYQMAPVIEWMOUSELOCALIZEHANDLER_H
#define RYQMAPVIEWMOUSELOCALIZEHANDLER_H

#include <QList>

#include "RyQMapViewMouseMarkHandler.h"

/// Places a localize mark ("localizeMark", a circle with a heading on
/// layer 25) with a drag and tells the robot that it stands there.  Every
/// move sets a heading (the snap distance is 0).  The mark stays until
/// the robot is given any command but a localize, or the view is
/// disconnected.  Further keyboard states may also start the placing.
class RyQMapViewMouseLocalizeHandler : public RyQMapViewMouseMarkHandler
{
  Q_OBJECT

public:
  /// Follows the environment's current robot when isFollowing is set.
  RyQMapViewMouseLocalizeHandler(int robotId, RyQMapView *view, int triggerButton,
                                 int triggerState, bool isFollowing);

  /// Abandons a placing in progress and hides the mark.
  void disconnectView(RyQMapView *mapView) override;
  bool handleMarkFinished(RyQMapCoordItem *item) override;
  /// The trigger button with the trigger state or one of the extra ones.
  bool isTrigger(int state, int button) override;

  virtual void addTriggerState(int state);

public slots:
  void setRobotId(int robotId) override;
  virtual void handleRobotCommandSent(int commandId);

protected:
  RyQMapPose *makeMark() override;

  QList<int> myExtraTriggerStates;
};

#endif // RYQMAPVIEWMOUSELOCALIZEHANDLER_H
