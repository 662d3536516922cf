#ifndef RYQCAMERATESTSUPPORT_H
#define RYQCAMERATESTSUPPORT_H

// A robot's camera collection as a server would describe it, for the
// camera and video producers' tests.

#include <QString>
#include <initializer_list>
#include <utility>

#include "RyQCameraCollectionData.h"
#include "RyQTestClient.h"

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

#endif // RYQCAMERATESTSUPPORT_H
