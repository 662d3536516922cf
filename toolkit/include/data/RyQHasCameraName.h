#ifndef RYQHASCAMERANAME_H
#define RYQHASCAMERANAME_H

#include <QString>

/// What every camera-related object (camera and video data, camera widgets)
/// says about itself: the camera it belongs to.
class RyQHasCameraName
{
public:
  virtual ~RyQHasCameraName() = default;
  virtual QString cameraName() = 0;
};

#endif // RYQHASCAMERANAME_H
