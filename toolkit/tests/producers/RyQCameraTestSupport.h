#ifndef RYQCAMERATESTSUPPORT_H
#define RYQCAMERATESTSUPPORT_H

// A robot's camera collection as a server would describe it, and the
// robot the producers ask for their intervals, for the camera and video
// producers' tests.

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "RyQCameraCollectionData.h"
#include "RyQTestClient.h"
#include "RyQTestNetToolkit.h"

/// The collection of the robot (5 unless given) with one camera, its
/// requests recorded under their generic names and offered by the test
/// connection.
inline RyQCameraCollectionData *
makeCameraCollection(RyQTestClient *client, const QString &camera,
                     std::initializer_list<std::pair<const char *, const char *>> commands,
                     int robotId = 5)
{
  auto *collection = new RyQCameraCollectionData(robotId);
  collection->addCamera(camera, "ptz", "", "");
  for (const auto &command : commands)
  {
    collection->addCameraCommand(camera, command.first, command.second, 0);
    client->offer({command.second});
  }
  return collection;
}

/// The robot of a camera's producers: a networked toolkit, through which
/// they find their request intervals as a robot's do, with each interval of
/// the camera (positions, pictures, slow pictures) a second for its life.
class RyQCameraTestRobot
{
public:
  RyQCameraTestRobot(RyQTestEnv &env, const QString &camera) : myToolkit(env)
  {
    for (const char *kind : {"_CameraData", "_VideoData", "_SlowVideoData"})
      myIntervals.push_back(std::make_unique<RyQIntervalGuard>(
          myToolkit, myToolkit.getIntervalKey(camera + kind), 1000));
  }
  int robotId() { return myToolkit.robotId(); }

private:
  RyQTestNetToolkit myToolkit;
  std::vector<std::unique_ptr<RyQIntervalGuard>> myIntervals;
};

#endif // RYQCAMERATESTSUPPORT_H
