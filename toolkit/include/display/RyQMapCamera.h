#ifndef RYQMAPCAMERA_H
#define RYQMAPCAMERA_H

#include <QPointer>

#include "RyQMapCoordItem.h"

class RyQCameraData;
class RyQMapRobot;

/// Where a robot's camera points: a small T-shaped pointer drawn over the
/// robot item of the same robot, turned by the robot's heading plus the
/// camera's pan, with the robot's heading line drawn again over it.
///
/// The camera has no place of its own on the map: it takes its position
/// and bounds from the robot item, which it looks up on its map by the
/// camera's robot id.  Both the camera data and the robot item are held
/// through guarded references: a robot item that is deleted or taken off
/// the camera's map is forgotten and looked up again.
class RyQMapCamera : public RyQMapCoordItem
{
  Q_OBJECT

public:
  RyQMapCamera(RyQCameraData *cameraData, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
               int layer = 0);
  ~RyQMapCamera() override;

  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  /// The robot item's bounds; empty while the robot item is not known.
  const RyQRect &computeBoundingRect() override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  /// The camera's icon: a stem with a cross-bar at its lower end.
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  void updateFromSubject() override;

  /// The camera data; null once it is gone.
  virtual RyQCameraData *cameraData();

  /// The robot item the camera draws on, while it is still on the
  /// camera's map; null otherwise.
  RyQMapRobot *robotItem();
  double pan() const { return myPan; }
  double tilt() const { return myTilt; }
  double zoom() const { return myZoom; }

protected:
  QPointer<RyQCameraData> myCameraData;
  QPointer<RyQMapRobot> myRobotItem;
  double myPan;
  double myTilt;
  double myZoom;
};

#endif // RYQMAPCAMERA_H
