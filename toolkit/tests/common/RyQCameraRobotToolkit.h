#ifndef RYQCAMERAROBOTTOOLKIT_H
#define RYQCAMERAROBOTTOOLKIT_H

// The robot of a camera test: a networked toolkit on a test connection,
// through which the camera and video producers find their request
// intervals as a robot's do (each interval of the camera a second while it
// lives), handing out the cameras and the commander a test gives it.

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "RyQCameraCollectionData.h"
#include "RyQRobotCommander.h"
#include "RyQTestNetToolkit.h"

class RyQCameraRobotToolkit : public RyQTestNetToolkit
{
public:
  RyQCameraRobotToolkit(RyQTestEnv &env, const QString &camera) : RyQTestNetToolkit(env)
  {
    for (const char *kind : {"_CameraData", "_VideoData", "_SlowVideoData"})
      myIntervals.push_back(
          std::make_unique<RyQIntervalGuard>(*this, getIntervalKey(camera + kind), 1000));
  }
  RyQCameraCollectionData *getCameraCollectionData() override { return myCameras.data(); }
  RyQRobotCommander *getRobotCommander() override { return myCommander.data(); }

  /// Not owned: the test keeps them.
  QPointer<RyQCameraCollectionData> myCameras;
  QPointer<RyQRobotCommander> myCommander;

private:
  std::vector<std::unique_ptr<RyQIntervalGuard>> myIntervals;
};

#endif // RYQCAMERAROBOTTOOLKIT_H
